#pragma once
// Pictures of any size as 8-bit RGB PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace uf {

// An RGB picture: pixel (x, y) is rgb[3 * (y * width + x)] and the two bytes after it; row 0 is
// the top.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// Writes the picture to path, whole or not at all. Returns false with a message in error.
bool writeRgbPng(const std::string& path, const RgbPicture& picture, std::string& error);

}  // namespace uf
