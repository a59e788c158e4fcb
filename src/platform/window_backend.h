#pragma once
// The console in a window (SDL2): the picture scaled by a whole number with square pixels,
// centred on black; keys from the keyboard; the animation paced to a rate of passes per second.
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/palette.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace uf {

struct WindowOptions {
    bool fullscreen = false;
    int windowScale = 0;  // 0: the largest whole factor that fits the screen
    int rate = 60;        // animation passes per second
    bool night = false;   // the night palette of pure reds
};

class WindowBackend : public ConsoleBackend {
  public:
    WindowBackend() = default;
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
    // Shows the picture and sleeps on the window's events until a key comes, as readKey does,
    // whatever the rate.
    std::string waitForKey(const Raster& screen) override;

    // The window's pixels as last shown, 0xAARRGGBB row by row; false when they cannot be read.
    bool readWindowPixels(std::vector<std::uint32_t>& pixels, int& width, int& height);

  private:
    using Clock = std::chrono::steady_clock;
    void present(const Raster& screen);
    void handleEvent(const SDL_Event& event);
    void pumpEvents();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool sdlStarted_ = false;
    const Palette* palette_ = &standardPalette;
    std::vector<std::uint32_t> pixels_;  // the picture in true colour
    Raster shown_{};                     // the raster last presented
    bool mustPresent_ = true;            // the window needs a new present (exposed, resized)
    std::deque<std::string> keys_;
    Clock::duration period_ = std::chrono::microseconds(16667);
    Clock::time_point deadline_{};  // end of the current pass's time slot
    bool paced_ = false;            // deadline_ holds the slot of the previous pass
};

}  // namespace uf
