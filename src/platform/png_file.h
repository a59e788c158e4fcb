#pragma once
// The screen as a PNG file: 640x480, 8-bit indexed, with the standard or the night palette.
#include <string>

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

}  // namespace uf
