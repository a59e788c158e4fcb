// The window's picture: palette colours and the whole-number scale, centred on black.
#include "platform/sdl/window_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace uf {
namespace {

// Checks the steps that turn a raster of colour numbers into window pixels. rasterToArgb maps
// colours through a palette, placeFrame picks the scale and offset for an output size, and
// paintFrameRect uses that placement to draw part of the raster into a padded buffer. The painting
// test works backwards from each output pixel to the screen pixel it should show, so it does not
// depend on how the painter loops.
TEST(WindowFrame, PixelsTakeThePaletteColours) {
    Raster screen{};
    screen[0] = 15;
    screen[1] = 6;
    screen[639] = 9;
    // The last pixel of the last row, so that a conversion stopping short is noticed.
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
    // The scale is the largest that fits both ways: 1920x1080 allows 3 across but 2 down, so 2,
    // with margins (1920 - 1280) / 2 = 320 and (1080 - 960) / 2 = 60. An odd spare pixel goes to
    // the right or bottom. Below 640x480 the scale stays 1 and the offsets turn negative, which
    // shows the middle of the picture.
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

// Painting a rectangle of the screen: each screen pixel a square of scale x scale output pixels
// where placeFrame puts it, cut to the output; output pixels outside the rectangle untouched.
TEST(WindowFrame, PaintedRectangleIsTheScaledPictureThere) {
    Raster screen{};
    for (std::size_t i = 0; i < screen.size(); ++i)
        screen[i] = static_cast<std::uint8_t>((i * 7 + i / 640 * 3) % 16);
    // Sixteen distinct values, such as 0x06000005 for colour 5, none equal to the untouched
    // marker.
    std::array<std::uint32_t, 16> colours{};
    for (std::uint32_t c = 0; c < 16; ++c)
        colours[c] = 0x01000000u * (c + 1) + c;
    constexpr std::uint32_t untouched = 0xDEADBEEFu;
    struct Case {
        int width, height;  // output pixels
        RasterRect rect;
    };
    // At 500x400 the offset is (-70, -40): the rectangle at (60, 30) is cut to 10x10 output
    // pixels, and the 50x30 one at the corner falls wholly outside, so nothing may be painted.
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},   {640, 480, {5, 7, 1, 1}},
        {1280, 960, {10, 20, 30, 16}},  {1400, 1100, {0, 0, 640, 480}},
        {1400, 1100, {639, 479, 1, 1}}, {1923, 1447, {100, 17, 77, 33}},
        {500, 400, {0, 0, 640, 480}},   {500, 400, {60, 30, 20, 20}},
        {500, 400, {0, 0, 50, 30}},     {1281, 961, {3, 3, 600, 400}},
    };
    for (const Case& c : cases) {
        // The loop below also visits the three padding pixels of each row, which must stay
        // untouched. The target takes its pitch in bytes, hence the factor 4.
        const int pitchPixels = c.width + 3;  // rows padded, as surfaces may be
        std::vector<std::uint32_t> out(static_cast<std::size_t>(pitchPixels) * c.height, untouched);
        const FramePlacement place = placeFrame(c.width, c.height);
        const RasterRect painted =
            paintFrameRect(screen, c.rect, place, colours,
                           FrameTarget{out.data(), c.width, c.height, pitchPixels * 4});
        EXPECT_EQ(painted, frameRect(c.rect, place, c.width, c.height));
        int inside = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < pitchPixels; ++x) {
                const std::uint32_t got = out[static_cast<std::size_t>(y) * pitchPixels + x];
                // Division truncates towards zero, so at scale 2 an offset of -1 would give column
                // 0; the explicit -1 keeps margin pixels out of the picture.
                const int sx = (x - place.x) >= 0 ? (x - place.x) / place.scale : -1;
                const int sy = (y - place.y) >= 0 ? (y - place.y) / place.scale : -1;
                const bool shown = x < c.width && sx >= c.rect.x && sx < c.rect.x + c.rect.width &&
                                   sy >= c.rect.y && sy < c.rect.y + c.rect.height;
                const std::uint32_t expected =
                    shown ? colours[screen[static_cast<std::size_t>(sy) * 640 + sx]] : untouched;
                ASSERT_EQ(got, expected) << c.width << "x" << c.height << " rect " << c.rect.x
                                         << "," << c.rect.y << " at output " << x << "," << y;
                if (shown) {
                    ++inside;
                    EXPECT_TRUE(x >= painted.x && x < painted.x + painted.width && y >= painted.y &&
                                y < painted.y + painted.height);
                }
            }
        }
        // Every shown pixel lies inside painted, so an equal count means the returned rectangle
        // covers exactly those pixels and no more.
        EXPECT_EQ(inside, painted.width * painted.height);
    }
}

}  // namespace
}  // namespace uf
