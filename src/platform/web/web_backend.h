#pragma once
// The console in a web page: the 640x480 picture drawn into the page's canvas, keys from the
// page's keyboard and on-screen keys. The program's own loop runs as it is: a key read or a
// paced poll suspends the program (emscripten's ASYNCIFY) until the page has a key or the pass's
// time slot has passed, so a waiting page uses no CPU.
#include <array>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/palette.h"

namespace uf {

class WebBackend : public ConsoleBackend {
  public:
    // rate: animation passes per second (clamped to 1-10000); palette: the 16 colours shown.
    WebBackend(int rate, const Palette& palette);

    // Shows the picture, then waits for a key press from the page.
    std::string readKey(const Raster& screen) override;
    // Shows the picture, waits for the end of this pass's time slot (1 / rate seconds after the
    // previous slot) and returns the oldest waiting key or "".
    std::string pollKey(const Raster& screen) override;
    // The pause and the eyepiece menu: waits for a key as readKey does, so that the page sleeps
    // until one comes instead of polling at the animation's rate.
    std::string waitForKey(const Raster& screen) override;
    // The console's record of written pixels: only those are drawn into the canvas again.
    void watchDamage(RasterDamage* damage) override { damage_ = damage; }
    // The time slot from the next pass on: 1 / passesPerSecond seconds (1 to 10000 a second).
    void setPassRate(double passesPerSecond) override;

  private:
    void present(const Raster& screen);

    double periodMs_;                         // one pass's time slot, milliseconds
    std::array<std::uint8_t, 48> palette_{};  // red, green, blue of each colour index
    Raster shown_{};                          // the picture last drawn into the canvas
    bool drawn_ = false;                      // shown_ is in the canvas
    RasterDamage* damage_ = nullptr;          // the console's record, if it keeps one
    std::vector<int> rects_;                  // x, y, width, height of each rectangle drawn
};

}  // namespace uf
