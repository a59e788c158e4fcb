// The precise chart end to end: twelve runs of the program of 90 daily passes each, spread over
// 1999-2040, their state dumps against the independent ephemeris, marker by marker.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/program_run.h"
#include "numbers/number_text.h"
#include "precise_fixture.h"

namespace uf {
namespace {

namespace fs = std::filesystem;

constexpr int runCount = 12;
constexpr int passCount = 90;

using program_run::readFile;

// The pixel where the chart puts an offset on the sky (arc seconds) for the planet's distance
// (AU) at the state's scale, north up (turn 1) or south up (turn -1), as the markers do; (0, 0)
// off the chart's box.
struct Pixel {
    int x = 0;
    int y = 0;
};
Pixel chartPixel(double east, double north, double distance, double scale, double turn) {
    const double x = turn * -east * distance / 35.02;
    const double y = turn * north * distance / 35.02;
    Pixel p{roundToInt(x * scale * 35.02 + 416.0), roundToInt(240.0 - y * scale * 1.0 * 35.02)};
    if (p.x < 191 || p.x > 639 || p.y < 80 || p.y > 400)
        return {0, 0};
    return p;
}

// The state file of pass k.
std::string stateFile(int k) {
    char name[32];
    std::snprintf(name, sizeof name, "s%d.json", k);
    return name;
}

// Line `row` (from 1) of a screen's text.
std::string screenLine(const std::string& text, int row) {
    std::istringstream lines(text);
    std::string line;
    for (int r = 1; r <= row; ++r)
        std::getline(lines, line);
    return line;
}

class PreciseChart : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = program_run::freshTestFolder("uranus-precise-"); }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the chart (precise unless told otherwise) from the Julian Day with a 24 h step,
    // writing a state at every pass and the screen's text at the last.
    void runFrom(double julianDay, const char* mode = "--precise") {
        std::ofstream script(dir_ / "script.txt");
        for (int k = 0; k < passCount; ++k) {
            script << "state " << stateFile(k) << "\n";
            if (k == passCount - 1)
                script << "text last.txt\n";
            script << "idle 1\n";
        }
        script.close();
        char start[40];
        std::snprintf(start, sizeof start, "%.6f", julianDay);
        const program_run::RunResult run =
            program_run::runProgram(dir_, std::string(mode) + " --start " + start +
                                              " --step-hours 24 --headless script.txt");
        ASSERT_EQ(run.status, 0) << run.stderrText;
    }
    fs::path dir_;
};

TEST_F(PreciseChart, MarkersWhereTheIndependentEphemerisPutsThem) {
    const auto fixture = test::readPreciseFixture("precise-chart.csv", true);
    ASSERT_EQ(fixture.size(), static_cast<std::size_t>(runCount * passCount));
    int markers = 0;
    int withinOne = 0;
    for (int run = 0; run < runCount; ++run) {
        // Every third run south up.
        const bool southUp = run % 3 == 2;
        runFrom(fixture[run * passCount].julianDay, southUp ? "--precise --south-up" : "--precise");
        for (int k = 0; k < passCount; ++k) {
            const test::PreciseFixtureRow& row = fixture[run * passCount + k];
            const auto state = nlohmann::json::parse(readFile(dir_ / stateFile(k)), nullptr, false);
            ASSERT_FALSE(state.is_discarded()) << "run " << run << " pass " << k;
            ASSERT_EQ(state["precise"], true);
            ASSERT_EQ(state["southUp"], southUp ? 1 : 0);
            EXPECT_NEAR(state["julianDay"].get<double>(), row.julianDay, 1e-6);
            const auto& planet = state["planet"];
            EXPECT_LE(test::separationArcsec(planet["raDeg"], planet["decDeg"], row.planetRaDeg,
                                             row.planetDecDeg),
                      1.0)
                << "JD " << row.julianDay;
            const double scale = state["scale"];
            for (int i = 0; i < 5; ++i) {
                const Pixel expected =
                    chartPixel(row.east[i], row.north[i], row.distance, scale, southUp ? -1 : 1);
                const int x = state["moons"][i]["currentX"];
                const int y = state["moons"][i]["currentY"];
                const int off = std::max(std::abs(x - expected.x), std::abs(y - expected.y));
                EXPECT_LE(off, 2) << state["moons"][i]["name"] << " at JD " << row.julianDay;
                markers += 1;
                withinOne += off <= 1 ? 1 : 0;
            }
        }
        if (run == 0) {
            // The last pass: the side panel says the chart is precise, and the status line's
            // grid size follows the planet's distance of this pass, 89 days after the last
            // full recompute.
            const std::string text = readFile(dir_ / "last.txt");
            const auto state = nlohmann::json::parse(readFile(dir_ / stateFile(passCount - 1)));
            EXPECT_EQ(screenLine(text, 22).rfind("PRECISE POSITIONS     ", 0), 0u) << text;
            char grid[40];
            std::snprintf(
                grid, sizeof grid, "GRID SIZE: %5.1f ARC SEC",
                50 / (state["scale"].get<double>() * state["planet"]["distance"].get<double>()));
            EXPECT_NE(text.find(grid), std::string::npos) << grid << "\n" << text;
            EXPECT_EQ(state["planetComputations"], 1);
        }
    }
    EXPECT_EQ(markers, runCount * passCount * 5);
    EXPECT_GE(withinOne, markers * 95 / 100) << withinOne << " of " << markers;
}

TEST_F(PreciseChart, WithoutTheOptionTheChartIsAsBefore) {
    runFrom(2461397.375, "");
    const auto state = nlohmann::json::parse(readFile(dir_ / stateFile(0)));
    EXPECT_EQ(state["precise"], false);
    // The place from the mean elements, about 0.9 degrees from the true one (60.17, 20.46).
    EXPECT_NEAR(state["planet"]["raDeg"].get<double>(), 61.2, 0.05);
    EXPECT_NEAR(state["planet"]["decDeg"].get<double>(), 20.67, 0.05);
    const std::string text = readFile(dir_ / "last.txt");
    EXPECT_EQ(screenLine(text, 22).substr(0, 22), std::string(22, ' ')) << text;
    EXPECT_EQ(screenLine(text, 17).rfind("Any other key stops", 0), 0u) << text;
}

}  // namespace
}  // namespace uf
