/*
 * Turns the raster of palette indices into 32-bit pixels, either one for one (rasterToArgb) or
 * enlarged into part of an output picture. placeFrame fixes the scale and offset, frameRect maps a
 * raster rectangle through them and cuts it to the output, and paintFrameRect fills just that cut
 * rectangle. Nothing is kept between calls, so a placement must be computed again when the
 * output's size changes.
 */
#include "platform/sdl/window_frame.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace uf {

void rasterToArgb(const Raster& screen, std::uint32_t* pixels, const Palette& palette) {
    std::array<std::uint32_t, 16> argb{};
    for (std::size_t i = 0; i < argb.size(); ++i) {
        argb[i] = 0xFF000000u | (std::uint32_t{palette[i].red} << 16) |
                  (std::uint32_t{palette[i].green} << 8) | palette[i].blue;
    }
    for (std::size_t i = 0; i < screen.size(); ++i)
        pixels[i] = argb[screen[i] & 0x0F];
}

FramePlacement placeFrame(int outputWidth, int outputHeight) {
    FramePlacement placement;
    // For 1920x1080 the whole ratios are 3 and 2, so the scale is 2 and the picture starts at
    // (320, 60). For 600x400 both are 0, raised to 1, and it starts at (-20, -40).
    placement.scale = std::max(1, std::min(outputWidth / screenWidth, outputHeight / screenHeight));
    placement.x = (outputWidth - screenWidth * placement.scale) / 2;
    placement.y = (outputHeight - screenHeight * placement.scale) / 2;
    return placement;
}

RasterRect frameRect(const RasterRect& rect, const FramePlacement& place, int outputWidth,
                     int outputHeight) {
    const int left = std::max(0, place.x + rect.x * place.scale);
    const int top = std::max(0, place.y + rect.y * place.scale);
    const int right = std::min(outputWidth, place.x + (rect.x + rect.width) * place.scale);
    const int bottom = std::min(outputHeight, place.y + (rect.y + rect.height) * place.scale);
    if (left >= right || top >= bottom)
        return RasterRect{left, top, 0, 0};
    return RasterRect{left, top, right - left, bottom - top};
}

// rect must lie inside the raster: the cut is made at the output's edges only.
RasterRect paintFrameRect(const Raster& screen, const RasterRect& rect, const FramePlacement& place,
                          const std::array<std::uint32_t, 16>& colours, const FrameTarget& target) {
    const RasterRect out = frameRect(rect, place, target.width, target.height);
    if (out.width == 0 || out.height == 0)
        return out;
    const int scale = place.scale;
    // Output pixel (ox, oy) shows screen pixel ((ox - place.x) / scale, (oy - place.y) / scale);
    // both differences are at least 0 inside out.
    const int firstColumn = (out.x - place.x) / scale;
    // At scale 3 with place.x = -4, out.x = 0 is 4 pixels into the picture: column 1, with 3 - 1 =
    // 2 pixels left to show.
    const int firstRepeat = scale - (out.x - place.x) % scale;  // output pixels of firstColumn
    auto* bytes = reinterpret_cast<unsigned char*>(target.pixels);
    const std::uint32_t* previous = nullptr;  // the output row above, when it shows the same row
    int previousRow = -1;
    for (int oy = out.y; oy < out.y + out.height; ++oy) {
        auto* line = reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::ptrdiff_t>(oy) *
                                                                  target.pitch) +
                     out.x;
        const int row = (oy - place.y) / scale;
        // A raster row is expanded once; the output rows below that repeat it are copied.
        if (row == previousRow) {
            std::memcpy(line, previous, static_cast<std::size_t>(out.width) * 4);
        } else {
            const std::uint8_t* source =
                screen.data() + static_cast<std::size_t>(row) * screenWidth + firstColumn;
            std::uint32_t* pixel = line;
            std::uint32_t* const end = line + out.width;
            // The left edge can shorten only the first run; the min below cuts the last one at the
            // right edge.
            for (int repeat = firstRepeat; pixel < end; repeat = scale) {
                const std::uint32_t colour = colours[*source++ & 0x0F];
                const int count = std::min<std::ptrdiff_t>(repeat, end - pixel);
                for (int k = 0; k < count; ++k)
                    *pixel++ = colour;
            }
        }
        previous = line;
        previousRow = row;
    }
    return out;
}

}  // namespace uf
