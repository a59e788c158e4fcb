#pragma once
// The standard 16-colour palette of the screen, used by the window and by screenshots, and the
// night palette of the web page.
#include <array>
#include <cstdint>

namespace uf {

struct PaletteColour {
    std::uint8_t red, green, blue;  // 0-255
};

inline constexpr std::array<PaletteColour, 16> standardPalette = {{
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

// The night palette: pure reds that keep the standard colours' order of brightness (their
// luminance, 0.2126 R + 0.7152 G + 0.0722 B), sixteen steps of 17 from black to full red, so that
// every colour stays distinct and no light but red reaches the observer's eye.
inline constexpr std::array<PaletteColour, 16> nightPalette = {{
    {0, 0, 0},    // black
    {17, 0, 0},   // blue
    {136, 0, 0},  // green
    {170, 0, 0},  // cyan
    {34, 0, 0},   // red
    {51, 0, 0},   // magenta
    {85, 0, 0},   // brown
    {187, 0, 0},  // light grey
    {68, 0, 0},   // dark grey
    {102, 0, 0},  // light blue
    {204, 0, 0},  // light green
    {221, 0, 0},  // light cyan
    {119, 0, 0},  // light red
    {153, 0, 0},  // light magenta
    {238, 0, 0},  // yellow
    {255, 0, 0},  // white
}};

}  // namespace uf
