#pragma once
// The standard 16-colour palette of the screen, used by the window and by screenshots.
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

}  // namespace uf
