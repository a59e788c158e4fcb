#pragma once
// PNG files: the screen, 640x480, 8-bit indexed, with the standard or the night palette; and
// pictures of any size as 8-bit RGB (a photograph's annotations, the program only).
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/palette.h"

namespace uf {

// Writes screen to path with the colours of palette, whole or not at all (platform/atomic_file.h).
// Returns false with a message in error when the file cannot be written.
bool writePng(const std::string& path, const Raster& screen, std::string& error,
              const Palette& palette = standardPalette);

// Reads a 640x480 PNG of any colour type into screen, each pixel the index of its colour in
// palette. Returns false with a message in error when the file cannot be read, has another size,
// or holds a colour outside the palette.
bool readPng(const std::string& path, Raster& screen, std::string& error,
             const Palette& palette = standardPalette);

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
