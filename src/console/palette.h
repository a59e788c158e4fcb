#pragma once
// The 16-colour palettes of the screen, used by the window and by screenshots: the standard one
// and the night one of pure reds, which spares the observer's dark adaptation.
#include <array>
#include <cstddef>
#include <cstdint>

namespace uf {

struct PaletteColour {
    std::uint8_t red, green, blue;  // 0-255
};

using Palette = std::array<PaletteColour, 16>;

inline constexpr Palette standardPalette = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

// Brightness of a colour as the eye sees it: the luma of ITU-R BT.601, 299 R + 587 G + 114 B
// (thousandths). No two colours of the standard palette have the same.
constexpr int luma(const PaletteColour& colour) {
    return 299 * colour.red + 587 * colour.green + 114 * colour.blue;
}

// The night palette: green and blue 0 in every colour, and red rising in the order of the
// standard colours' brightness in even steps of 17, from 0 for black to 255 for white, so that
// the picture keeps its light and dark and every colour stays distinct.
inline constexpr Palette nightPalette = [] {
    Palette night{};
    for (std::size_t i = 0; i < night.size(); ++i) {
        int darker = 0;  // standard colours darker than colour i
        for (const PaletteColour& other : standardPalette)
            darker += luma(other) < luma(standardPalette[i]) ? 1 : 0;
        night[i] = {static_cast<std::uint8_t>(17 * darker), 0, 0};
    }
    return night;
}();

// The palette of a run: the night palette when asked for, otherwise the standard one.
constexpr const Palette& paletteFor(bool night) {
    return night ? nightPalette : standardPalette;
}

}  // namespace uf
