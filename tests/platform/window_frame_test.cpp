// The window's picture: palette colours and the whole-number scale, centred on black.
#include "platform/window_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace uf {
namespace {

TEST(WindowFrame, PixelsTakeThePaletteColours) {
    Raster screen{};
    screen[0] = 15;
    screen[1] = 6;
    screen[639] = 9;
    screen[640 * 479 + 639] = 8;
    std::vector<std::uint32_t> pixels(screen.size());
    rasterToArgb(screen, pixels.data());
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[1], 0xFFAA5500u);  // brown: 170, 85, 0
    EXPECT_EQ(pixels[2], 0xFF000000u);
    EXPECT_EQ(pixels[639], 0xFF5555FFu);
    EXPECT_EQ(pixels[640 * 479 + 639], 0xFF555555u);
    rasterToArgb(screen, pixels.data(), nightPalette);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);  // white: the brightest red
    EXPECT_EQ(pixels[1], 0xFF660000u);  // brown: 6 x 17
    EXPECT_EQ(pixels[2], 0xFF000000u);
    EXPECT_EQ(pixels[639], 0xFF770000u);              // light blue: 7 x 17
    EXPECT_EQ(pixels[640 * 479 + 639], 0xFF440000u);  // dark grey: 4 x 17
}

TEST(WindowFrame, LargestWholeScaleCentredOnBlack) {
    struct Case {
        int width, height, scale, x, y;
    };
    const Case cases[] = {
        {640, 480, 1, 0, 0},       {1280, 960, 2, 0, 0},      {1920, 1080, 2, 320, 60},
        {1279, 959, 1, 319, 239},  {3840, 2160, 4, 640, 120}, {800, 480, 1, 80, 0},
        {320, 240, 1, -160, -120},
    };
    for (const Case& c : cases) {
        const FramePlacement place = placeFrame(c.width, c.height);
        EXPECT_EQ(place.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(place.x, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(place.y, c.y) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace uf
