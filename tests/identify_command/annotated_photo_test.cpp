// The annotated picture: the caption in a band below the photograph, the scale bar 3 pixels
// thick, a satellite predicted but not found named in the dimmer colour, and the enlarged inset
// when the satellites crowd the planet.
#include "identify_command/annotated_photo.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>

namespace uf {
namespace {

struct Read {
    int width = 0, height = 0;
    std::vector<png_byte> rgb;
    bool is(int x, int y, int r, int g, int b) const {
        const png_byte* p = rgb.data() + 3 * (static_cast<std::size_t>(y) * width + x);
        return p[0] == r && p[1] == g && p[2] == b;
    }
    int count(int r, int g, int b, int y0, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x)
                n += is(x, y, r, g, b);
        return n;
    }
};

Read readBack(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    Read read;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return read;
    image.format = PNG_FORMAT_RGB;
    read.width = static_cast<int>(image.width);
    read.height = static_cast<int>(image.height);
    read.rgb.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, read.rgb.data(), 0, nullptr);
    return read;
}

TEST(AnnotatedPhoto, CaptionBandScaleBarMissedNamesAndInset) {
    Photo photo;
    photo.width = 400;
    photo.height = 300;
    photo.pixels.assign(400 * 300, 100.0f);
    Detection detection;
    detection.found = true;
    detection.planet = {200, 150, 4, 20, true};
    detection.fwhm = 2.5;
    detection.backgroundRms = 3;
    detection.sources = {{215, 150, 1e4, 80, 0}};
    AnnotatedPhoto a{photo, detection, 1};
    a.names[0] = "Ariel";
    a.map = PixelSkyMap{200, 150, 0.5, 0, false};
    a.predicted = {{215, 150, "Ariel", true}, {190, 140, "Miranda", false}};
    a.caption = {"2026-12-22 21:00:30 UT", "0.500\"/px, up at PA 180.0, mirrored"};
    const std::string path =
        (std::filesystem::temp_directory_path() / "annotated-photo-test.png").string();
    std::string error;
    ASSERT_TRUE(writeAnnotatedPhoto(path, a, error)) << error;
    const Read read = readBack(path);
    std::filesystem::remove(path);
    ASSERT_EQ(read.width, 400);
    // Two caption lines of 16 pixels and 8 of margin below the photograph.
    ASSERT_EQ(read.height, 300 + 2 * 16 + 8);
    EXPECT_GT(read.count(230, 230, 230, 300, read.height), 50);
    // The scale bar: 30" at 0.5"/px, 60 pixels from x = 20, three rows about y = 280.
    for (int y : {279, 280, 281})
        EXPECT_TRUE(read.is(50, y, 120, 190, 255)) << y;
    EXPECT_FALSE(read.is(50, 283, 120, 190, 255));
    // Miranda, not found, named in the dimmer green; Ariel in the bright one.
    EXPECT_GT(read.count(60, 130, 60, 0, 300), 20);
    EXPECT_GT(read.count(80, 255, 80, 0, 300), 20);
    // Both within 16 pixels of the planet: the inset's frame at the bottom right.
    EXPECT_GT(read.count(120, 190, 255, 150, 300), 200);
}

}  // namespace
}  // namespace uf
