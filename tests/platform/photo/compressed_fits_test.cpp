// Tile-compressed FITS images (as fpack writes them), whole and damaged: each method reads its
// pixels, and a damaged or cut tile is an error, never a crash (the sanitizers' build runs the
// same 150 damaged files).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/photo/made_photos.h"
#include "platform/photo/photo.h"

namespace uf {
namespace {

constexpr int width = 48, height = 40;

struct Method {
    int code;
    const char* name;
};
const Method methods[] = {{RICE_1, "RICE_1"},
                          {GZIP_1, "GZIP_1"},
                          {GZIP_2, "GZIP_2"},
                          {HCOMPRESS_1, "HCOMPRESS_1"},
                          {PLIO_1, "PLIO_1"}};

TEST(CompressedFits, EachMethodReadsThePixelsItWasGiven) {
    for (const Method& method : methods) {
        for (int bitpix : {8, 16, 32, -32}) {
            if ((method.code == PLIO_1 || method.code == HCOMPRESS_1) && bitpix == 8)
                continue;  // cfitsio writes neither for bytes
            if (method.code == PLIO_1 && bitpix < 0)
                continue;  // nor PLIO for reals
            SCOPED_TRACE(std::string(method.name) + " BITPIX " + std::to_string(bitpix));
            const std::vector<std::uint8_t> file =
                test::tileCompressedFits(method.code, bitpix, width, height, 16, 8);
            ASSERT_FALSE(file.empty());
            std::string error;
            const std::optional<Photo> photo = readPhoto(file, error);
            ASSERT_TRUE(photo) << error;
            ASSERT_EQ(photo->width, width);
            ASSERT_EQ(photo->height, height);
            std::vector<int> sky = test::skyPixels(width, height);
            // cfitsio quantizes reals in steps of a fraction of the noise it finds in a tile
            // (here raised by the stars: up to 22 counts off); the integers are exact.
            const double tolerance = bitpix < 0 ? 25 : 0;
            int far = 0;
            double worst = 0;
            for (std::size_t i = 0; i < sky.size(); ++i) {
                int expected = method.code == PLIO_1 ? sky[i] - 990 : sky[i];
                if (bitpix == 8)
                    expected %= 256;
                if (!(std::fabs(photo->pixels[i] - expected) <= tolerance))
                    ++far;
                worst = std::max(worst, std::fabs(double{photo->pixels[i]} - expected));
            }
            EXPECT_EQ(far, 0) << worst;
            EXPECT_TRUE(photo->startJulianDayUt.has_value());
        }
    }
}

// The damaged copies: a few bytes changed in the tiles' table or data, many changed, or the
// file cut inside its data, 30 of each method.
std::vector<std::uint8_t> damaged(const std::vector<std::uint8_t>& file, int variant,
                                  unsigned& seed) {
    auto next = [&seed](std::size_t below) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::size_t>((seed >> 8) % below);
    };
    std::vector<std::uint8_t> copy = file;
    const std::size_t dataStart = 2 * 2880;  // the empty primary HDU and the table's header
    const std::size_t span = copy.size() - dataStart;
    switch (variant % 3) {
        case 0:
            for (int k = 0; k < 5; ++k)
                copy[dataStart + next(span)] = static_cast<std::uint8_t>(next(256));
            break;
        case 1:
            copy.resize(dataStart + next(span));
            break;
        default:
            for (std::size_t k = 0, n = 1 + next(40); k < n; ++k)
                copy[dataStart + next(span)] = static_cast<std::uint8_t>(next(256));
            break;
    }
    return copy;
}

TEST(CompressedFits, DamagedTilesAreRefusedWithOneLineNeverACrash) {
    unsigned seed = 2027;
    int read = 0, refused = 0;
    for (const Method& method : methods) {
        const std::vector<std::uint8_t> file =
            test::tileCompressedFits(method.code, 16, width, height, 16, 8);
        ASSERT_FALSE(file.empty());
        for (int variant = 0; variant < 30; ++variant) {
            const std::vector<std::uint8_t> copy = damaged(file, variant, seed);
            std::string error;
            const std::optional<Photo> photo = readPhoto(copy, error);
            if (photo) {
                ++read;
                EXPECT_EQ(photo->pixels.size(), static_cast<std::size_t>(width) * height);
            } else {
                ++refused;
                EXPECT_FALSE(error.empty());
                EXPECT_EQ(error.find('\n'), std::string::npos) << error;
            }
        }
    }
    EXPECT_EQ(read + refused, 150);
    EXPECT_GT(refused, 75) << "most damage is found";
}

TEST(CompressedFits, ATileOutsideTheFileAndAHugeImageInATinyFileAreRefused) {
    std::vector<std::uint8_t> file = test::tileCompressedFits(RICE_1, 16, width, height, 16, 8);
    ASSERT_FALSE(file.empty());
    // The data record cut after the table and the first tiles.
    ASSERT_EQ(file.size(), 3 * 2880u);
    std::vector<std::uint8_t> cut(file.begin(), file.begin() + 2 * 2880 + 400);
    std::string error;
    EXPECT_FALSE(readPhoto(cut, error));
    EXPECT_NE(error.find("lies outside it"), std::string::npos) << error;
    // A header claiming 9000 x 9000 pixels (within the size read) over a file of 20 kB.
    std::string text(reinterpret_cast<const char*>(file.data()), file.size());
    for (const char* key : {"ZNAXIS1 =                   48", "ZNAXIS2 =                   40"}) {
        const std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        text.replace(at, 30, std::string(key).substr(0, 10) + "                9000");
    }
    std::vector<std::uint8_t> huge(text.begin(), text.end());
    EXPECT_FALSE(readPhoto(huge, error));
    EXPECT_NE(error.find("too short for its 81000000 pixels"), std::string::npos) << error;
}

}  // namespace
}  // namespace uf
