// Screenshots: 640x480, 8-bit indexed PNG files with the standard or the night palette, read
// back exactly.
#include "platform/png_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "console/palette.h"

namespace uf {
namespace {

// Checks writePng and readPng through files in the temporary directory. One test writes a raster,
// reads it back and then inspects the raw bytes for the indexed header and palette. The other
// makes RGB files with libpng itself, so that readPng meets pictures writePng did not make, and
// expects errors that name the offending pixel, size or path. The process id in each name keeps
// concurrent runs from sharing files.
std::string scratchFile(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("uranus-png-") + std::to_string(::getpid()) + "-" + name))
        .string();
}

// With either palette: the standard one, and the night one of a --night run.
TEST(PngFile, RoundTripKeepsEveryPixelAndTheFileIsIndexed) {
    Raster screen{};
    // 640 * 7 is a multiple of 16, so i * 7 alone would give identical rows; i / 640 shifts each
    // row by one colour, so pixel (0, 1) is 1 where (0, 0) is 0, and swapped rows show up.
    for (std::size_t i = 0; i < screen.size(); ++i)
        screen[i] = static_cast<std::uint8_t>((i * 7 + i / 640) % 16);
    for (const Palette* palette : {&standardPalette, &nightPalette}) {
        const std::string path = scratchFile("round.png");
        std::string error;
        ASSERT_TRUE(writePng(path, screen, error, *palette)) << error;
        Raster back{};
        ASSERT_TRUE(readPng(path, back, error, *palette)) << error;
        EXPECT_EQ(back, screen);

        // The header: 640x480, bit depth 8, colour type 3 (palette); the palette of 16 entries.
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        // 33 bytes of signature (8) and IHDR chunk (25), 8 of PLTE length and type, then 48 of
        // palette.
        unsigned char head[33 + 8 + 48];
        ASSERT_EQ(std::fread(head, 1, sizeof head, file), sizeof head);
        std::fclose(file);
        // Big-endian width 0x0280 = 640 and height 0x01e0 = 480, found after the signature and the
        // chunk's length and type, 8 + 8 = 16 bytes in.
        const unsigned char ihdr[] = {0, 0, 0x02, 0x80, 0, 0, 0x01, 0xe0, 8, 3};
        EXPECT_EQ(std::memcmp(head + 16, ihdr, sizeof ihdr), 0);
        EXPECT_EQ(std::memcmp(head + 33 + 4, "PLTE", 4), 0);
        // The lowest byte of the chunk's four-byte big-endian length.
        EXPECT_EQ(head[33 + 3], 48);  // 16 entries of 3 bytes
        for (int c = 0; c < 16; ++c) {
            EXPECT_EQ(head[41 + 3 * c], (*palette)[c].red);
            EXPECT_EQ(head[41 + 3 * c + 1], (*palette)[c].green);
            EXPECT_EQ(head[41 + 3 * c + 2], (*palette)[c].blue);
        }
        std::filesystem::remove(path);
    }
}

TEST(PngFile, ReadsOtherColourTypesAndRejectsForeignPictures) {
    const std::string path = scratchFile("rgb.png");
    png_image image;
    // libpng's simplified API needs the structure zeroed, its opaque pointer included, before the
    // version is set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 640;
    image.height = 480;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(640 * 480 * 3, 0);
    rgb[3 * (640 * 2 + 5)] = 170;  // pixel (5, 2): colour 4, red
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr), 0);
    Raster back{};
    std::string error;
    ASSERT_TRUE(readPng(path, back, error)) << error;
    EXPECT_EQ(back[2 * 640 + 5], 4);
    EXPECT_EQ(back[0], 0);

    rgb[0] = 1;  // not a palette colour
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr), 0);
    EXPECT_FALSE(readPng(path, back, error));
    EXPECT_NE(error.find("(0, 0)"), std::string::npos) << error;

    // The buffer is now larger than needed; a row stride of 0 means rows packed at the new width.
    // The foreign colour at (0, 0) remains, yet the error has to give the size.
    image.width = 320;
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr), 0);
    EXPECT_FALSE(readPng(path, back, error));
    EXPECT_NE(error.find("320x480"), std::string::npos) << error;
    std::filesystem::remove(path);

    EXPECT_FALSE(readPng(scratchFile("absent.png"), back, error));
    EXPECT_FALSE(writePng("/nonexistent-dir/x.png", back, error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

}  // namespace
}  // namespace uf
