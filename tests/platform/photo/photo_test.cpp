// The photograph readers on small files made by other writers (tools/make_photo_fixtures.py:
// astropy and Pillow), one per case, and on damaged and hostile files.
#include "platform/photo/photo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/photo/photo_wcs.h"

namespace uf {
namespace {

// The closing slash lets a bare file name, or one with a subfolder such as "debian/multi.fits", be
// appended directly.
const std::string folder = std::string(URANUS_TEST_DATA_DIR) + "/photos/";

// The whole file as raw bytes, for tests that alter them before calling readPhoto. A file that
// cannot be opened gives an empty vector and no error.
std::vector<std::uint8_t> bytesOf(const std::string& name) {
    std::ifstream in(folder + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Columns differ by 1 and rows by 10, so swapped axes or flipped rows show: (1, 0) gives 101 and
// (0, 1) gives 110. Over 12 x 8 pixels the values run from 100 to 181 and so fit in 8 bits.
double pattern(int x, int y) {
    return 100 + x + 10 * y;
}

// 2026-12-22 21:00 UT.
constexpr double evening = 2461397.375;
// One second in days, the unit of a Julian Day. Doubles near 2.46 million lie about 40
// microseconds apart, so times can be compared to a millisecond but not much closer.
constexpr double second = 1.0 / 86400;

struct Case {
    const char* file;
    const char* format;
    int width, height, cellSize;
    // A std::function, because the rows hold lambdas of different types: the plain pattern, one
    // shifted by 30000 and one multiplied by 100.
    std::function<double(int, int)> value;  // expected at (x, y)
    // Zero demands the exact value.
    double tolerance;                       // of the values
    bool firstRowAtTop;
    // In the three time fields NaN means that the reader must leave the optional empty, not that
    // it returns NaN.
    double start;     // Julian Day or NaN
    double middle;    // Julian Day or NaN
    double exposure;  // seconds or NaN
};

TEST(PhotoFiles, EachCaseReadsThePatternAndTheKeywords) {
    const double none = NAN;
    auto same = [](int x, int y) { return pattern(x, y); };
    // In the date-avg.fits row the start is the middle less half the exposure: 120 / 2 = 60
    // seconds before evening. The grey16.png values reach 18100, so a reader that cut them to 8
    // bits would fail.
    const std::vector<Case> cases = {
        {"bitpix8.fits", "FITS", 12, 8, 1, same, 0, false, evening + 0.5 * second, none, 60},
        {"bitpix16.fits", "FITS", 12, 8, 1, same, 0, false, evening + 0.5 * second, none, 60},
        {"bitpix16-bzero.fits", "FITS", 12, 8, 1,
         [](int x, int y) { return pattern(x, y) + 30000; }, 0, false, evening + 0.5 * second, none,
         60},
        {"bitpix32.fits", "FITS", 12, 8, 1, same, 0, false, evening + 0.5 * second, none, 60},
        {"bitpix-32.fits", "FITS", 12, 8, 1, same, 0, false, evening + 0.5 * second, none, 60},
        {"bitpix-64.fits", "FITS", 12, 8, 1, same, 0, false, evening + 0.5 * second, none, 60},
        {"bscale.fits", "FITS", 12, 8, 1, same, 0, false, evening, none, none},
        {"naxis3.fits", "FITS", 12, 8, 1, same, 1e-3, false, evening + 0.5 * second, none, 60},
        {"roworder.fits", "FITS", 12, 8, 1, same, 0, true, evening + 0.5 * second, none, 60},
        {"bayer.fits", "FITS", 12, 8, 2, same, 1e-3, false, evening + 0.5 * second, none, 60},
        {"extension.fits", "FITS", 12, 8, 1, same, 0, false, evening + 0.5 * second, none, 60},
        {"date-old.fits", "FITS", 12, 8, 1, same, 0, false, 2450440.375, none, 30},
        {"date-time-obs.fits", "FITS", 12, 8, 1, same, 0, false, evening + 0.25 * second, none,
         none},
        {"date-avg.fits", "FITS", 12, 8, 1, same, 0, false, evening - 60 * second, evening, 120},
        {"mjd-obs.fits", "FITS", 12, 8, 1, same, 0, false, evening, none, none},
        {"no-time.fits", "FITS", 12, 8, 1, same, 0, false, none, none, none},
        {"grey16.png", "PNG", 12, 8, 1, [](int x, int y) { return 100 * pattern(x, y); }, 0, true,
         none, none, none},
        {"rgb8.png", "PNG", 12, 8, 1, same, 1.5, true, none, none, none},
        {"grey8.jpg", "JPEG", 12, 8, 1, same, 1.5, true, none, none, none},
        {"grey16.tif", "TIFF", 12, 8, 1, same, 0, true, none, none, none},
        {"rgb8.tif", "TIFF", 12, 8, 1, same, 1.5, true, none, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        const std::optional<Photo> photo = readPhotoFile(folder + c.file, error);
        // An assertion, since photo is dereferenced below; a failure ends the whole test and the
        // later files are not tried.
        ASSERT_TRUE(photo) << error;
        EXPECT_EQ(photo->format, c.format);
        EXPECT_EQ(photo->width, c.width);
        EXPECT_EQ(photo->height, c.height);
        EXPECT_EQ(photo->cellSize, c.cellSize);
        EXPECT_EQ(photo->firstRowAtTop, c.firstRowAtTop);
        // Pixels are stored row by row, (x, y) at y * width + x. The comparison follows the stored
        // order whatever firstRowAtTop says. The first wrong pixel ends the test, which spares up
        // to 96 messages for one file.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_NEAR(photo->pixels[static_cast<std::size_t>(y) * c.width + x], c.value(x, y),
                            c.tolerance)
                    << "at " << x << ", " << y;
        // ASSERT_TRUE returns only from this lambda, so a missing start time still lets the middle
        // and the exposure be checked.
        auto expectTime = [](const std::optional<double>& got, double expected) {
            // NaN compares unequal even to itself, so the "none" marker needs isnan.
            if (std::isnan(expected)) {
                EXPECT_FALSE(got);
            } else {
                ASSERT_TRUE(got);
                // The same tolerance, about 1.2e-8, serves both units: a millisecond for the
                // Julian Days, but 1.2e-8 seconds for the exposure.
                EXPECT_NEAR(*got, expected, 1e-3 * second);
            }
        };
        expectTime(photo->startJulianDayUt, c.start);
        expectTime(photo->middleJulianDayUt, c.middle);
        expectTime(photo->exposureSeconds, c.exposure);
    }
}

TEST(PhotoFiles, BayerCellsDoubleThePixelSizeAndNanPixelsStayNan) {
    std::string error;
    const std::optional<Photo> bayer = readPhotoFile(folder + "bayer.fits", error);
    ASSERT_TRUE(bayer) << error;
    // Both optionals must hold a value before they are dereferenced below.
    ASSERT_TRUE(bayer->pixelSizeUm && bayer->focalLengthMm);
    EXPECT_DOUBLE_EQ(*bayer->pixelSizeUm, 7.52);
    EXPECT_DOUBLE_EQ(*bayer->focalLengthMm, 800);
    const std::optional<Photo> nan = readPhotoFile(folder + "nan.fits", error);
    ASSERT_TRUE(nan) << error;
    // Column 4 of row 3 in a picture 12 wide. isnan is needed because an equality check fails on
    // NaN.
    EXPECT_TRUE(std::isnan(nan->pixels[3 * 12 + 4]));
    // The neighbour on the right must keep its own value, 100 + 5 + 30 = 135, so the NaN has not
    // spread.
    EXPECT_FLOAT_EQ(nan->pixels[3 * 12 + 5], pattern(5, 3));
}

// A FITS header of 36 cards: the keywords given, then END, blank-padded.
std::vector<std::uint8_t> fitsHeader(const std::vector<std::string>& cards) {
    // FITS headers come in blocks of 2880 bytes, 36 cards of 80. The caller may give at most 35
    // cards, or END would be cut off by the resize.
    std::string text;
    for (const std::string& card : cards)
        text += (card + std::string(80, ' ')).substr(0, 80);
    // Padding first and cutting afterwards makes the card exactly 80 characters, whatever its
    // length was.
    text += (std::string("END") + std::string(80, ' ')).substr(0, 80);
    // Three cards and END take 320 bytes, so 2560 blanks are added here.
    text.resize(2880, ' ');
    return {text.begin(), text.end()};
}

// Sizes cfitsio would read as numbers it never set (and allocate by): a NAXIS1 of text, a table's
// header without TFIELDS. Both are refused before cfitsio reads them.
TEST(PhotoFiles, HeaderSizesThatAreNoNumbersAreRefusedBeforeCfitsioReadsThem) {
    std::string error;
    EXPECT_FALSE(readPhoto(
        fitsHeader({"SIMPLE  =                    T", "BITPIX  =                   16",
                    "NAXIS   =                    2", "NAXIS1  = memkeep://", "NAXIS2  =    8"}),
        error));
    // The slash opens a comment in a FITS card, so the value ends before "//". Comparing the full
    // text shows which check refused the file, not merely that something did.
    EXPECT_EQ(error, "the FITS header's NAXIS1 'memkeep:' is not a whole number");
    // With NAXIS 0 the primary header has no data after it, so the next header starts right at
    // byte 2880.
    std::vector<std::uint8_t> table = fitsHeader(
        {"SIMPLE  =                    T", "BITPIX  =                   16", "NAXIS   =    0"});
    const std::vector<std::uint8_t> tableHeader = fitsHeader(
        {"XTENSION= 'BINTABLE'", "BITPIX  =                    8", "NAXIS   =                    2",
         "NAXIS1  =                    8", "NAXIS2  =                    6",
         "PCOUNT  =                    0", "GCOUNT  =                    1"});
    table.insert(table.end(), tableHeader.begin(), tableHeader.end());
    EXPECT_FALSE(readPhoto(table, error));
    // Headers are counted from 1: the primary is 1 and the table is 2.
    EXPECT_EQ(error, "the FITS file's header 2 lacks TFIELDS");
}

TEST(PhotoFiles, DamagedAndHostileFilesAreRefusedWithOneLine) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases;
    auto truncated = [&](const std::string& name, std::size_t keep) {
        std::vector<std::uint8_t> bytes = bytesOf(name);
        // The minimum keeps resize from lengthening a shorter file with zeros.
        bytes.resize(std::min(keep, bytes.size()));
        cases.push_back({"truncated " + name, bytes});
    };
    truncated("bitpix16.fits", 2880 + 100);  // the header whole, the data cut
    truncated("bitpix16.fits", 1000);        // the header cut
    truncated("grey16.png", 60);
    truncated("grey8.jpg", 200);
    truncated("grey16.tif", 40);
    cases.push_back({"empty", {}});
    cases.push_back({"not an image", {'h', 'e', 'l', 'l', 'o'}});
    // The header stands alone, with no pixel data. 200000 x 200000 is 4e10 pixels, more than a
    // 32-bit integer can count.
    std::vector<std::uint8_t> huge =
        fitsHeader({"SIMPLE  =                    T", "BITPIX  =                   16",
                    "NAXIS   =                    2", "NAXIS1  =               200000",
                    "NAXIS2  =               200000"});
    cases.push_back({"200000 x 200000 FITS", huge});
    // 4e8 pixels still fit in a 32-bit integer, so an overflow check alone would not catch this
    // size.
    std::vector<std::uint8_t> big =
        fitsHeader({"SIMPLE  =                    T", "BITPIX  =                    8",
                    "NAXIS   =                    2", "NAXIS1  =                20000",
                    "NAXIS2  =                20000"});
    cases.push_back({"20000 x 20000 FITS (400 million pixels)", big});
    std::vector<std::uint8_t> noAxes = fitsHeader(
        {"SIMPLE  =                    T", "BITPIX  =                   16", "NAXIS   =    0"});
    cases.push_back({"FITS without an image", noAxes});
    // A PNG header of 100000 x 100000 pixels (the CRC is right: libpng reads the size).
    std::vector<std::uint8_t> png = bytesOf("grey16.png");
    // 100000 as a big-endian 32-bit number: 0x000186A0 is 65536 + 34464.
    const std::uint8_t side[4] = {0x00, 0x01, 0x86, 0xA0};
    // A PNG starts with 8 bytes of signature, then the 4-byte length and 4-byte type of IHDR,
    // which puts the width at byte 16 and the height at byte 20.
    std::copy(side, side + 4, png.begin() + 16);
    std::copy(side, side + 4, png.begin() + 20);
    cases.push_back({"100000 x 100000 PNG", png});
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // A fresh string for each case, so that a message left by an earlier one cannot satisfy
        // the check for a non-empty error.
        std::string error;
        EXPECT_FALSE(readPhoto(bytes, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace uf

namespace uf {
namespace {

TEST(PhotoWcs, TanSipPlacesAgreeWithAstropy) {
    std::string error;
    const std::optional<Photo> photo = readPhotoFile(folder + "wcs-sip.fits", error);
    ASSERT_TRUE(photo) << error;
    const std::unique_ptr<PhotoWcs> wcs = PhotoWcs::fromHeader(photo->wcsHeader, error);
    ASSERT_TRUE(wcs) << error;
    // astropy.wcs all_pix2world / all_world2pix, origin 0, on the same file.
    struct Case {
        double x, y, ra, dec;
    };
    // Two opposite corners and the middle of the 12 x 8 picture. With origin 0 the whole numbers
    // are pixel centres, so the middle is (11 / 2, 7 / 2).
    for (const Case& c : {Case{0, 0, 76.19085215, 22.83941846},
                          Case{11, 7, 76.18913773, 22.84057846}, Case{5.5, 3.5, 76.19, 22.84}}) {
        const std::optional<SkyPlace> place = wcs->placeOf({c.x, c.y});
        ASSERT_TRUE(place);
        // 1e-8 degrees is one unit in the last decimal of the corner values above.
        EXPECT_NEAR(place->raDeg, c.ra, 1e-8);
        EXPECT_NEAR(place->decDeg, c.dec, 1e-8);
        // The way back starts from the place just computed, not from the rounded table values, so
        // it tests that the two directions undo each other.
        const std::optional<PhotoPixel> pixel = wcs->pixelOf(*place);
        ASSERT_TRUE(pixel);
        EXPECT_NEAR(pixel->x, c.x, 1e-6);
        EXPECT_NEAR(pixel->y, c.y, 1e-6);
    }
    // A file without world coordinates has none.
    const std::optional<Photo> plain = readPhotoFile(folder + "bitpix16.fits", error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(PhotoWcs::fromHeader(plain->wcsHeader, error));
}

}  // namespace
}  // namespace uf

namespace uf {
namespace {

// Real files from Debian's python3-skimage 0.19.3-8 (tests/data/README.md), each against what
// astropy and Pillow read from it.
TEST(PhotoFiles, DebianFilesReadAsAstropyAndPillowReadThem) {
    // This local type hides the Case of the namespace within the test.
    struct Case {
        const char* file;
        int width, height;
        double at00, atSample, sum;  // pixel (0, 0), pixel (20, 10), the sum of all
        // A fraction of the sum, not a number of levels: 5e-4 of 50108051 allows about 25054
        // either way.
        double sumTolerance;
        double start, exposure;  // NaN: none
    };
    const double none = NAN;
    // In simple.fits the old date is day/month: 05/04/87 is 5 April, whose midnight is 2446890.5,
    // and 9:27:27 adds 0.3940625. The chessboard's sum is 255 times 20000, half of its 40000
    // pixels.
    const std::vector<Case> cases = {
        // IRAF, 1987: DATE-OBS '05/04/87' and the clock in UT ' 9:27:27.00'.
        {"debian/simple.fits", 256, 256, 38, 39, 7043453, 0, 2446890.8940625, none},
        // Gemini GMOS: an empty primary header with EXPTIME, the image in the first extension
        // (BZERO 32768) with its own MJD-OBS.
        {"debian/multi.fits", 132, 288, 746, 766, 53566818, 0, 2452163.1261539212,
         60.0029079914093},
        // A big-endian 16-bit TIFF.
        {"debian/chessboard_GRAY_U16B.tif", 200, 200, 255, 255, 5100000, 0, none, none},
        // An RGB JPEG, channels summed (decoders may differ by a level here and there).
        {"debian/hubble_deep_field.jpg", 1000, 872, 26, 53, 50108051, 5e-4, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        const std::optional<Photo> photo = readPhotoFile(folder + c.file, error);
        ASSERT_TRUE(photo) << error;
        EXPECT_EQ(photo->width, c.width);
        EXPECT_EQ(photo->height, c.height);
        EXPECT_EQ(photo->pixels[0], c.at00);
        // For the JPEG only pixel (0, 0) must match exactly; the sample is left out because
        // decoders may differ by a level.
        if (std::string(c.file).find(".jpg") == std::string::npos) {
            EXPECT_EQ(photo->pixels[static_cast<std::size_t>(10) * c.width + 20], c.atSample);
        }
        // A double, because a float counts whole numbers exactly only up to 16777216 and these
        // sums reach 53566818.
        double sum = 0;
        for (float v : photo->pixels)
            sum += v;
        EXPECT_NEAR(sum, c.sum, c.sumTolerance * c.sum);
        if (std::isnan(c.start)) {
            EXPECT_FALSE(photo->startJulianDayUt);
        } else {
            ASSERT_TRUE(photo->startJulianDayUt);
            EXPECT_NEAR(*photo->startJulianDayUt, c.start, 1e-3 * second);
        }
        if (std::isnan(c.exposure)) {
            EXPECT_FALSE(photo->exposureSeconds);
        } else {
            ASSERT_TRUE(photo->exposureSeconds);
            EXPECT_DOUBLE_EQ(*photo->exposureSeconds, c.exposure);
        }
    }
}

}  // namespace
}  // namespace uf
