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
#include <vector>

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

    // Runs the program with the options on the start (script lines; the golden start unless
    // given), then the keys, then a shot, and compares the shot, read with the palette, with
    // tests/data/golden/name.
    void expectGolden(const std::string& keys, const std::string& name,
                      std::vector<std::string> options = {}, const std::string& start = goldenStart,
                      const Palette& palette = standardPalette) {
        const fs::path shot = directory / name;
        const fs::path script = directory / "script.txt";
        std::ofstream(script) << start << keys << "shot " << shot.string() << "\n";
        std::vector<std::string> words = {"uranus-finder", "--headless", script.string()};
        words.insert(words.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // The script ran out after the shot.
        ASSERT_EQ(runProgram(static_cast<int>(words.size()), argv.data()), 0);
        Raster actual{};
        std::string error;
        ASSERT_TRUE(readPng(shot.string(), actual, error, palette)) << error;

        const fs::path golden = fs::path(URANUS_TEST_DATA_DIR) / "golden" / name;
        if (std::getenv("URANUS_UPDATE_GOLDEN") != nullptr) {
            fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
            std::cout << "recorded " << golden.string() << "\n";
            return;
        }
        Raster expected{};
        ASSERT_TRUE(readPng(golden.string(), expected, error, palette)) << error;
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

// With labels: each satellite's initial beside its marker, the compass when the chart is not
// simply north up, and the observer's panel; two passes in, so that the labels have moved once
// over their first places.
TEST_F(GoldenChart, LabelsNorthUp) {
    expectGolden("key N\nidle 2\n", "labels-north-up.png", {"--labels"});
}

TEST_F(GoldenChart, LabelsSouthUp) {
    expectGolden("key Y\nidle 2\n", "labels-south-up.png", {"--labels"});
}

TEST_F(GoldenChart, LabelsMirrored) {
    expectGolden("key N\nidle 2\n", "labels-mirrored.png", {"--labels", "--mirror"});
}

TEST_F(GoldenChart, LabelsTurned37) {
    expectGolden("key N\nidle 2\n", "labels-turned-37.png", {"--labels", "--rotate", "37"});
}

// At night every satellite at full red and named (--night turns the labels on), trails on for
// a few hours of a one-hour step.
TEST_F(GoldenChart, LabelsAtNight) {
    expectGolden("key T\nidle 4\n", "labels-night.png", {"--night"},
                 "key J\ntype 2461397.375\ntype 1\nkey N\n", nightPalette);
}

// At night with the time standing still, as the web page shows it (its test compares them).
TEST_F(GoldenChart, NightNorthUp) {
    expectGolden("", "night-north-up.png",
                 {"--night", "--start", "2026-12-22T21:00", "--step-hours", "0"}, "", nightPalette);
}

// With the built-in stars around the planet (2034 March 8, 23h, the README picture's field):
// no label over a star's cross, and the stars' depth as loaded.
TEST_F(GoldenChart, LabelsWithStars) {
    expectGolden("idle 2\n", "labels-stars.png",
                 {"--labels", "--stars", "--start", "2034-03-08T23:00", "--step-hours", "0"}, "");
}

// The observer's eyepiece: a 6 mm of 82 degrees with a Barlow of 2 in a 203 mm f/10 telescope,
// 677x: the chart opens with the true field of 7'16" across 300 pixels, the field circle, the
// panel's lines and each satellite's verdict.
TEST_F(GoldenChart, OwnEyepiece) {
    expectGolden("key N\nidle 2\n", "equipment-eyepiece.png",
                 {"--labels", "--no-config", "--telescope", "2032,203.2", "--eyepiece", "6,82",
                  "--barlow", "2"});
}

// A camera's sensor (1280 x 960 pixels of 3.75 um behind the Barlow) at position angle 37,
// through a star diagonal: the frame's longer side 300 pixels, turned and mirrored with the sky.
TEST_F(GoldenChart, CameraFrameTurned37AndMirrored) {
    expectGolden("key N\nidle 2\n", "equipment-camera-37-mirrored.png",
                 {"--labels", "--no-config", "--mirror", "--telescope", "2032,203.2", "--barlow",
                  "2", "--camera", "1280,960,3.75", "--camera-rotation", "37"});
}

}  // namespace
}  // namespace uf
