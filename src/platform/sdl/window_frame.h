#pragma once
// The picture of the window: the raster turned into true-colour pixels, and its place in a
// window of any size (scaled by a whole number, square pixels, centred on black).
#include <array>
#include <cstdint>

#include "console/palette.h"
#include "console/raster.h"
#include "console/raster_damage.h"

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

// The output pixels (same rectangle type, output coordinates) that show the screen pixels of
// rect at place in an output of outputWidth x outputHeight, cut to the output; width or height
// 0 when none of them is visible.
RasterRect frameRect(const RasterRect& rect, const FramePlacement& place, int outputWidth,
                     int outputHeight);

// A 32-bit output picture: width x height pixels, pitch bytes from one row to the next.
struct FrameTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

// Paints the screen pixels of rect into target at place: each is a square of place.scale x
// place.scale output pixels of colours[its index], cut to the output. Returns the output
// rectangle painted, as frameRect gives it.
RasterRect paintFrameRect(const Raster& screen, const RasterRect& rect, const FramePlacement& place,
                          const std::array<std::uint32_t, 16>& colours, const FrameTarget& target);

}  // namespace uf
