#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/screen.h"

// The page's side (page.js) keeps the queue of keys and draws the canvas. A key crosses as a
// number: a character's code 0-255, 256 + the identifying character of a key without one, or -1
// for a poll that finds no key.

// Draws the rectangles (count of them, each x, y, width, height) of the 640x480 colour indices
// into the canvas with the palette (48 bytes: red, green, blue of 0-15).
EM_JS(void, uf_web_present,
      (const std::uint8_t* raster, const std::uint8_t* palette, const int* rects, int count), {
          Module.ufPresent(HEAPU8.subarray(raster, raster + 640 * 480),
                           HEAPU8.subarray(palette, palette + 48),
                           HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count));
      });

// Waits for the next key press (idle entries of the page's scripting interface are skipped).
EM_ASYNC_JS(int, uf_web_read_key, (), { return await Module.ufReadKey(); });

// Waits until periodMs after the previous slot, then takes the oldest entry of the queue.
EM_ASYNC_JS(int, uf_web_poll_key, (double periodMs), { return await Module.ufPollKey(periodMs); });

namespace uf {
namespace {

std::string keyText(int code) {
    if (code < 0)
        return "";
    if (code >= 256)
        return std::string(1, '\0') + static_cast<char>(code - 256);
    return std::string(1, static_cast<char>(code));
}

}  // namespace

WebBackend::WebBackend(int rate, const Palette& palette)
    : periodMs_(1000.0 / std::clamp(rate, 1, 10000)) {
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette_[3 * i] = palette[i].red;
        palette_[3 * i + 1] = palette[i].green;
        palette_[3 * i + 2] = palette[i].blue;
    }
}

// Draws what changed since the last present, as the window does: of the pixels the console
// marked, those that differ from the canvas's, in rectangles (the status line's clock, the
// markers); the whole picture the first time, after a whole new picture and without a record
// (when it differs from the last).
void WebBackend::present(const Raster& screen) {
    if (drawn_ && damage_ == nullptr &&
        std::memcmp(screen.data(), shown_.data(), screen.size()) == 0) {
        return;
    }
    if (!drawn_ || damage_ == nullptr || damage_->wholeScreen()) {
        const int whole[4] = {0, 0, screenWidth, screenHeight};
        uf_web_present(screen.data(), palette_.data(), whole, 1);
        shown_ = screen;
    } else if (!damage_->empty()) {
        rects_.clear();
        for (const RasterRect& rect : damageRectangles(takeChanges(screen, shown_, *damage_)))
            rects_.insert(rects_.end(), {rect.x, rect.y, rect.width, rect.height});
        if (!rects_.empty()) {
            uf_web_present(screen.data(), palette_.data(), rects_.data(),
                           static_cast<int>(rects_.size() / 4));
        }
    }
    if (damage_ != nullptr)
        damage_->clear();
    drawn_ = true;
}

std::string WebBackend::readKey(const Raster& screen) {
    present(screen);
    return keyText(uf_web_read_key());
}

void WebBackend::setPassRate(double passesPerSecond) {
    if (!std::isnan(passesPerSecond))
        periodMs_ = 1000.0 / std::clamp(passesPerSecond, 1.0, 10000.0);
}

std::string WebBackend::pollKey(const Raster& screen) {
    present(screen);
    return keyText(uf_web_poll_key(periodMs_));
}

std::string WebBackend::waitForKey(const Raster& screen) {
    return readKey(screen);
}

std::unique_ptr<ConsoleBackend> openScreen(const WindowOptions& options, std::string&) {
    return std::make_unique<WebBackend>(options.rate, paletteFor(options.night));
}

}  // namespace uf
