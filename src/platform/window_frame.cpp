#include "platform/window_frame.h"

#include <algorithm>
#include <array>

#include "console/palette.h"

namespace uf {

void rasterToArgb(const Raster& screen, std::uint32_t* pixels) {
    static constexpr std::array<std::uint32_t, 16> argb = [] {
        std::array<std::uint32_t, 16> table{};
        for (std::size_t i = 0; i < table.size(); ++i) {
            table[i] = 0xFF000000u | (std::uint32_t{standardPalette[i].red} << 16) |
                       (std::uint32_t{standardPalette[i].green} << 8) | standardPalette[i].blue;
        }
        return table;
    }();
    for (std::size_t i = 0; i < screen.size(); ++i)
        pixels[i] = argb[screen[i] & 0x0F];
}

FramePlacement placeFrame(int outputWidth, int outputHeight) {
    FramePlacement placement;
    placement.scale = std::max(1, std::min(outputWidth / screenWidth, outputHeight / screenHeight));
    placement.x = (outputWidth - screenWidth * placement.scale) / 2;
    placement.y = (outputHeight - screenHeight * placement.scale) / 2;
    return placement;
}

}  // namespace uf
