/*
 * Turns colour indices into pixels through a 16-entry table and fits the picture to the output by
 * integer arithmetic.
 */
#include "platform/window_frame.h"

#include <algorithm>
#include <array>

namespace uf {

void rasterToArgb(const Raster& screen, std::uint32_t* pixels, const Palette& palette) {
    std::array<std::uint32_t, 16> argb{};
    for (std::size_t i = 0; i < argb.size(); ++i) {
        argb[i] = 0xFF000000u | (std::uint32_t{palette[i].red} << 16) |
                  (std::uint32_t{palette[i].green} << 8) | palette[i].blue;
    }
    // The mask keeps any index inside the 16 entries.
    for (std::size_t i = 0; i < screen.size(); ++i)
        pixels[i] = argb[screen[i] & 0x0F];
}

FramePlacement placeFrame(int outputWidth, int outputHeight) {
    FramePlacement placement;
    // A 1500x1000 output gives min(2, 2) = 2, then x = 110 and y = 20.
    placement.scale = std::max(1, std::min(outputWidth / screenWidth, outputHeight / screenHeight));
    placement.x = (outputWidth - screenWidth * placement.scale) / 2;
    placement.y = (outputHeight - screenHeight * placement.scale) / 2;
    return placement;
}

}  // namespace uf
