// The table of keys without a character against SDL's own keycodes: the window finds each key
// through SDL's keymap by its USB HID usage, which must lead to the keycode SDL gives that key.
#include <SDL.h>
#include <gtest/gtest.h>

#include "console/key_codes.h"

namespace uf {
namespace {

TEST(WindowKeys, EveryExtendedKeyHasSdlsKeycode) {
    struct Case {
        SDL_Keycode sdl;
        const char* name;
        char id;
    };
    const Case cases[] = {
        {SDLK_UP, "UP", '8'},       {SDLK_DOWN, "DOWN", '2'},     {SDLK_LEFT, "LEFT", '4'},
        {SDLK_RIGHT, "RIGHT", '6'}, {SDLK_HOME, "HOME", '7'},     {SDLK_END, "END", '1'},
        {SDLK_PAGEUP, "PGUP", '9'}, {SDLK_PAGEDOWN, "PGDN", '3'}, {SDLK_INSERT, "INS", '0'},
        {SDLK_DELETE, "DEL", '.'},  {SDLK_F1, "F1", '!'},         {SDLK_F2, "F2", '@'},
        {SDLK_F3, "F3", '#'},       {SDLK_F4, "F4", '$'},         {SDLK_F5, "F5", '%'},
        {SDLK_F6, "F6", '^'},       {SDLK_F7, "F7", '&'},         {SDLK_F8, "F8", '*'},
        {SDLK_F9, "F9", '('},       {SDLK_F10, "F10", ')'},       {SDLK_F11, "F11", '-'},
        {SDLK_F12, "F12", '='},
    };
    // The keymap comes with the video system; the dummy driver needs no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(std::size(extendedKeys), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ExtendedKey& key = extendedKeys[i];
        EXPECT_EQ(key.name, cases[i].name);
        EXPECT_EQ(key.id, cases[i].id) << key.name;
        EXPECT_EQ(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(key.usbUsage)), cases[i].sdl)
            << key.name;
    }
    SDL_Quit();
}

}  // namespace
}  // namespace uf
