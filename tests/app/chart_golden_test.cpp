// Whole screens of the chart for 2026 December 22, 21:00 UT (JD 2461397.375), made by the program
// itself: a headless script goes through the start dialog and the animation loop, as
// `uranus-finder --headless SCRIPT` runs them, and takes a shot, which must equal its PNG file in
// tests/data/golden pixel for pixel. The step is 0 hours, so every pass shows the same instant.
//
// A screen that differs is kept with a difference picture beside it (both paths are printed).
// After a deliberate change to the picture, record the files anew and look at each of them:
//     URANUS_UPDATE_GOLDEN=1 build/uranus-tests --gtest_filter='GoldenChart.*'
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/program.h"
#include "platform/png_file.h"

namespace uf {
namespace {

namespace fs = std::filesystem;

// The start dialog: the Julian Day of the golden instant and a step of 0 hours; the orientation
// key follows.
constexpr const char* goldenStart = "key J\ntype 2461397.375\ntype 0\n";

constexpr std::uint8_t differingColour = 12;  // light red
constexpr std::uint8_t agreeingColour = 8;    // dark grey, where the golden has any colour

// The difference picture: pixels that differ in light red, the rest of the golden's picture in
// dark grey on black.
Raster differencePicture(const Raster& golden, const Raster& actual) {
    Raster difference{};
    for (std::size_t i = 0; i < golden.size(); ++i) {
        if (golden[i] != actual[i]) {
            difference[i] = differingColour;
        } else if (golden[i] != 0) {
            difference[i] = agreeingColour;
        }
    }
    return difference;
}

struct GoldenChart : ::testing::Test {
    fs::path directory;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "uranus-golden-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(directory);
    }

    // Runs the program on the golden start, then the keys (script lines), then a shot, and
    // compares the shot with tests/data/golden/name.
    void expectGolden(const std::string& keys, const std::string& name) {
        const fs::path shot = directory / name;
        const fs::path script = directory / "script.txt";
        std::ofstream(script) << goldenStart << keys << "shot " << shot.string() << "\n";
        std::string scriptPath = script.string();
        char program[] = "uranus-finder";
        char headless[] = "--headless";
        char* argv[] = {program, headless, scriptPath.data(), nullptr};
        ASSERT_EQ(runProgram(3, argv), 0);  // the script ran out after the shot
        Raster actual{};
        std::string error;
        ASSERT_TRUE(readPng(shot.string(), actual, error)) << error;

        const fs::path golden = fs::path(URANUS_TEST_DATA_DIR) / "golden" / name;
        if (std::getenv("URANUS_UPDATE_GOLDEN") != nullptr) {
            fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
            std::cout << "recorded " << golden.string() << "\n";
            return;
        }
        Raster expected{};
        ASSERT_TRUE(readPng(golden.string(), expected, error)) << error;
        int differing = 0;
        for (std::size_t i = 0; i < expected.size(); ++i)
            differing += expected[i] != actual[i];
        if (differing == 0)
            return;
        const fs::path difference = directory / ("difference-" + name);
        ASSERT_TRUE(writePng(difference.string(), differencePicture(expected, actual), error))
            << error;
        ADD_FAILURE() << name << ": " << differing << " pixels differ from " << golden.string()
                      << "\n  actual screen: " << shot.string()
                      << "\n  difference (differing pixels light red): " << difference.string()
                      << "\n  after a deliberate change, record the goldens anew and look at "
                         "each: URANUS_UPDATE_GOLDEN=1 build/uranus-tests "
                         "--gtest_filter='GoldenChart.*'";
    }
};

TEST_F(GoldenChart, NorthUp) {
    expectGolden("key N\n", "chart-north-up.png");
}

TEST_F(GoldenChart, SouthUp) {
    expectGolden("key Y\n", "chart-south-up.png");
}

TEST_F(GoldenChart, ZoomedInThreeTimes) {
    expectGolden("key N\nkey Z\nkey Z\nkey Z\n", "chart-zoomed.png");
}

TEST_F(GoldenChart, WithGrid) {
    expectGolden("key N\nkey G\n", "chart-grid.png");
}

TEST_F(GoldenChart, EyepieceView) {
    expectGolden("key N\nkey E\nkey B\n", "chart-eyepiece.png");  // B: "Ortho 4mm w/2X"
}

}  // namespace
}  // namespace uf
