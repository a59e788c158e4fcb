#pragma once
// The console in a window (SDL2): the picture scaled by a whole number with square pixels,
// centred on black; keys from the keyboard; the animation paced to a rate of passes per second.
// Each present converts, scales and hands to the window system only the pixels that changed
// since the previous one; the whole picture after a full redraw, a resize or an expose.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/palette.h"
#include "console/waiting_keys.h"
#include "platform/screen.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;
union SDL_Event;

namespace uf {

class WindowBackend : public ConsoleBackend {
  public:
    WindowBackend();  // (out of line: SDL's types are complete only there)
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;
    ~WindowBackend() override;

    // Opens the window. Returns false with a message in error when it cannot (no display).
    bool open(const WindowOptions& options, std::string& error);

    // Shows the picture, then waits for a key, sleeping on the window's events. Closing the
    // window throws ProgramExit{0}.
    std::string readKey(const Raster& screen) override;
    // Shows the picture, waits for the end of this pass's time slot (1 / rate seconds after the
    // previous slot), and returns the oldest waiting key or "".
    std::string pollKey(const Raster& screen) override;
    // The next of the keys that came with the pass's events, at once.
    std::string nextWaitingKey(const Raster& screen) override;
    // Shows the picture and sleeps on the window's events until a key comes, as readKey does,
    // whatever the rate.
    std::string waitForKey(const Raster& screen) override;
    // The console's record of written pixels: each present takes the marks and clears them.
    void watchDamage(RasterDamage* damage) override { damage_ = damage; }

    // The pacing from the next pass on: 1 / passesPerSecond seconds a slot (1 to 10000).
    void setPassRate(double passesPerSecond) override;
    // Full screen (on the whole display) or back to a window, as the window manager allows.
    void setFullscreen(bool on);
    // How many presents so far handed the whole picture to the window system.
    long wholePresents() const { return wholePresents_; }

  private:
    using Clock = std::chrono::steady_clock;
    void present(const Raster& screen);
    void presentWhole(const Raster& screen, SDL_Surface* surface);
    void presentChanges(const Raster& screen, SDL_Surface* surface, const RasterDamage& written);
    SDL_Surface* paintTarget(SDL_Surface* surface);
    void handleEvent(const SDL_Event& event);
    void pumpEvents();

    SDL_Window* window_ = nullptr;
    bool sdlStarted_ = false;
    SDL_Surface* surface_ = nullptr;            // the window's surface at the last present
    int surfaceWidth_ = 0, surfaceHeight_ = 0;  // its size in pixels
    // Where pixels are painted when the window's surface is not 32 bits a pixel: a 32-bit copy
    // of it, blitted to it.
    SDL_Surface* canvas_ = nullptr;
    const Palette* palette_ = &standardPalette;  // the colours of the picture
    std::array<std::uint32_t, 16> colours_{};    // palette_ in the painted surface's format
    Raster shown_{};                             // the raster as the window system has it
    RasterDamage* damage_ = nullptr;  // the console's record of written pixels, if it keeps one
    bool mustPresent_ = true;  // the whole picture must go again (exposed, resized, new surface)
    std::vector<SDL_Rect> updates_;  // the rectangles of one present, in window pixels
    long wholePresents_ = 0;
    WaitingKeys keys_;
    bool repeating_ = false;  // the last key press was the keyboard's repeat of a held key
    Clock::duration period_ = std::chrono::microseconds(16667);
    Clock::time_point deadline_{};  // end of the current pass's time slot
    bool paced_ = false;            // deadline_ holds the slot of the previous pass
};

}  // namespace uf
