#pragma once
// The picture of the window: the raster turned into true-colour pixels, and its place in a
// window of any size (scaled by a whole number, square pixels, centred on black).
#include <cstdint>

#include "console/console.h"
#include "console/palette.h"

namespace uf {

// Writes the 640x480 pixels of screen, row by row, as 0xAARRGGBB values of palette into pixels
// (640 * 480 values).
void rasterToArgb(const Raster& screen, std::uint32_t* pixels,
                  const Palette& palette = standardPalette);

// Where the picture goes in an output of outputWidth x outputHeight pixels.
struct FramePlacement {
    int scale = 1;  // each screen pixel is scale x scale output pixels
    int x = 0;      // output position of the picture's top left corner (negative when the
    int y = 0;      // output is smaller than 640x480 and the picture is cut on both sides)
};

// The largest whole scale (at least 1) at which 640x480 fits in the output, centred.
FramePlacement placeFrame(int outputWidth, int outputHeight);

}  // namespace uf
