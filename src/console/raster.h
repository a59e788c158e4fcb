#pragma once
// The console's picture: 640x480 colour indices 0-15, row by row from the top left.
#include <array>
#include <cstdint>

namespace uf {

inline constexpr int screenWidth = 640;   // pixels
inline constexpr int screenHeight = 480;  // pixels

// Colour index of every pixel, row by row from the top left.
using Raster = std::array<std::uint8_t, screenWidth * screenHeight>;

}  // namespace uf
