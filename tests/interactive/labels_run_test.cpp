// Runs of the program with the labels' options: the chart following the clock of a script, the
// chart turned to the zenith (against PyEphem's parallactic angle), the night's colours in the
// screenshot, and the settings keys labels and zenith_up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/program_run.h"
#include "console/palette.h"
#include "data/constants.h"
#include "platform/png_file.h"
#include "test_csv.h"

namespace uf {
namespace {

namespace fs = std::filesystem;

using program_run::readFile;
using program_run::runProgram;
using program_run::RunResult;

class LabelsRun : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = program_run::freshTestFolder("uranus-labels-"); }
    void TearDown() override { fs::remove_all(dir_); }
    void writeScript(const std::string& text) { std::ofstream(dir_ / "script.txt") << text; }
    nlohmann::json state(const std::string& name) const {
        return nlohmann::json::parse(readFile(dir_ / name));
    }
    // Seconds from JD 2461401.375 (2026-12-26 21:00 UT) to the instant of a state file.
    double secondsAfter21h(const std::string& name) const {
        return (state(name)["julianDay"].get<double>() - 2461401.375) * 86400;
    }
    fs::path dir_;
};

TEST_F(LabelsRun, FollowingTheClockOfTheScriptOnePassASecond) {
    writeScript(
        "clock 2026-12-26T21:00:00.250Z\n"
        "idle 1\n"
        "state a.json\n"
        "text a.txt\n"
        "idle 2\n"
        "state b.json\n"
        "clock 2026-12-26T21:30\n"
        "idle 1\n"
        "state c.json\n");
    const RunResult run = runProgram(dir_, "--headless script.txt --start now --labels");
    ASSERT_EQ(run.status, 0) << run.stderrText;
    // One pass a second from the clock line's instant: after one idle poll, the second pass.
    EXPECT_NEAR(secondsAfter21h("a.json"), 1.25, 1e-4);
    EXPECT_NEAR(secondsAfter21h("b.json"), 3.25, 1e-4);
    // A clock line after an output is carried out with it, in the poll that writes b.json and
    // then uses up the idle line: the pass after shows the new instant itself.
    EXPECT_NEAR(secondsAfter21h("c.json"), 1800, 1e-4);
    const std::string text = readFile(dir_ / "a.txt");
    EXPECT_NE(text.find("12 / 26 / 2026   UT: 21.00"), std::string::npos) << text;
    EXPECT_NE(text.find("FOLLOWING THE CLOCK"), std::string::npos) << text;
    // The same with --rate: the clock's slot is a pass's.
    writeScript("clock 2026-12-26T21:00\nidle 3\nstate d.json\n");
    ASSERT_EQ(runProgram(dir_, "--headless script.txt --start now --rate 4").status, 0);
    EXPECT_NEAR(secondsAfter21h("d.json"), 0.75, 1e-4);
}

// Any other start than now, without a step: from WHEN at the clock's rate, each pass advancing by
// the time the clock has run; the panel shows the instant to the second, in UT and with --local
// (or the settings' local) in the zone of TZ too.
TEST_F(LabelsRun, AStartAtTheClocksRateFromWhen) {
    writeScript(
        "clock 2030-05-01T03:17:41.5\n"
        "text a.txt\n"
        "state a.json\n"
        "idle 3\n"
        "state b.json\n"
        "text b.txt\n");
    RunResult run = runProgram(dir_, "--headless script.txt --labels --start 2026-12-26T21:00");
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_NEAR(secondsAfter21h("a.json"), 0, 1e-4);
    // Three seconds of passes later (one a second), the instant is WHEN + 3 s.
    EXPECT_NEAR(secondsAfter21h("b.json"), 3, 1e-4);
    std::string text = readFile(dir_ / "b.txt");
    EXPECT_NE(text.find("\n2026-12-26 21:00:03 UT        "), std::string::npos) << text;
    EXPECT_NE(text.find("\nAT THE CLOCK'S RATE   "), std::string::npos) << text;
    EXPECT_NE(readFile(dir_ / "a.txt").find("\nCHART THEORY,"), std::string::npos);
    // At ten passes a second the same three seconds take thirty passes.
    writeScript("clock 2030-05-01T03:17:41.5\nidle 30\nstate c.json\n");
    ASSERT_EQ(runProgram(dir_, "--headless script.txt --start 2026-12-26T21:00 --rate 10").status,
              0);
    EXPECT_NEAR(secondsAfter21h("c.json"), 3, 1e-4);
    // The zone's local time and name, from the command line or the settings file.
    writeScript("clock 2030-05-01T03:17:41.5\nidle 3\ntext d.txt\n");
    const std::string zone = "TZ=CET-1CEST,M3.5.0,M10.5.0/3";
    run = runProgram(dir_, "--headless script.txt --labels --local --start 2026-12-26T21:00", zone);
    ASSERT_EQ(run.status, 0) << run.stderrText;
    text = readFile(dir_ / "d.txt");
    EXPECT_NE(text.find("\n2026-12-26 21:00:03 UT   2026-12-26 22:00:03 CET "), std::string::npos)
        << text;
    fs::create_directories(dir_ / "config" / "uranus-finder");
    std::ofstream(dir_ / "config" / "uranus-finder" / "config.toml") << "local = true\n";
    run = runProgram(dir_, "--headless script.txt --labels --start 2026-07-01T12:00:00.25",
                     zone + " XDG_CONFIG_HOME='" + (dir_ / "config").string() + "'");
    ASSERT_EQ(run.status, 0) << run.stderrText;
    text = readFile(dir_ / "d.txt");
    EXPECT_NE(text.find("\n2026-07-01 12:00:03 UT   2026-07-01 14:00:03 CEST "), std::string::npos)
        << text;
}

// Zoomed in far, the disc and the ring of a labelled chart stay inside the box: outside it only
// the status line (its grid size) and the top left pixel (where satellites off the chart are
// parked) change. Without labels the chart is drawn as it always was, over the texts.
TEST_F(LabelsRun, ZoomedInTheDiscAndRingStayInTheBox) {
    std::string keys;
    for (int i = 0; i < 8; ++i)
        keys += "key Z\n";
    for (const bool night : {false, true}) {
        writeScript("idle 1\nshot a.png\n" + keys + "key G\nidle 1\nshot b.png\n");
        const Palette& palette = night ? nightPalette : standardPalette;
        for (const char* labels : {"--labels", ""}) {
            const RunResult run =
                runProgram(dir_, std::string("--headless script.txt --start 2026-12-22T21:00 "
                                             "--step-hours 0 ") +
                                     labels + (night ? " --night" : ""));
            ASSERT_EQ(run.status, 0) << run.stderrText;
            Raster before{}, after{};
            std::string error;
            ASSERT_TRUE(readPng((dir_ / "a.png").string(), before, error, palette)) << error;
            ASSERT_TRUE(readPng((dir_ / "b.png").string(), after, error, palette)) << error;
            int changed = 0, inBox = 0;
            for (int y = 0; y < screenHeight; ++y) {
                for (int x = 0; x < screenWidth; ++x) {
                    const bool box = x >= 191 && x <= 639 && y >= 80 && y <= 400;
                    const bool statusLine = y >= 16 && y < 32;
                    const bool differs = before[y * screenWidth + x] != after[y * screenWidth + x];
                    inBox += box && differs;
                    changed += !box && !statusLine && (x != 0 || y != 0) && differs;
                }
            }
            EXPECT_GT(inBox, 10000) << labels << night;  // the disc fills the box
            if (std::string(labels).empty() && !night)
                EXPECT_GT(changed, 1000);  // the disc over the side panel, as it always was
            else
                EXPECT_EQ(changed, 0) << labels << night;
        }
    }
}

TEST_F(LabelsRun, BFAndSLeaveTheClockWithStepsOfMinusOnePlusTwoAndAHalfHour) {
    const struct {
        const char* key;
        double stepHours;
        const char* panel;
    } cases[] = {{"B", -1, "STEP -1 H"}, {"F", 2, "STEP +2 H"}, {"S", 0.5, "STEP +0.5 H"}};
    for (const auto& c : cases) {
        writeScript(std::string("clock 2026-12-26T21:00\n"
                                "idle 1\n"
                                "state a.json\n"
                                "key ") +
                    c.key +
                    "\n"
                    "idle 2\n"
                    "state b.json\n"
                    "text b.txt\n");
        const RunResult run = runProgram(dir_, "--headless script.txt --start now --labels");
        ASSERT_EQ(run.status, 0) << run.stderrText;
        const double from = state("a.json")["julianDay"].get<double>();
        // The key is read in the second pass; passes three to five step from its instant.
        EXPECT_NEAR((state("b.json")["julianDay"].get<double>() - from) * 24, 3 * c.stepHours, 1e-6)
            << c.key;
        EXPECT_NEAR(state("b.json")["stepCenturies"].get<double>() * hoursPerCentury, c.stepHours,
                    1e-12);
        EXPECT_NE(readFile(dir_ / "b.txt").find(c.panel), std::string::npos) << c.key;
    }
    // With --step-hours, --start now animates as it always has.
    writeScript("clock 2026-12-26T21:00\nidle 2\nstate a.json\n");
    ASSERT_EQ(
        runProgram(dir_, "--headless script.txt --start 2026-12-26T21:00 --step-hours 1").status,
        0);
    EXPECT_NEAR(secondsAfter21h("a.json"), 2 * 3600, 1e-3);
}

TEST_F(LabelsRun, ThePanelTellsTheStepItsDirectionAndThePause) {
    writeScript("idle 1\ntext a.txt\nkey X\ntext p.txt\nkey Y\nidle 1\ntext b.txt\n");
    const RunResult run = runProgram(
        dir_, "--headless script.txt --labels --start 2026-12-26T21:00 --step-hours -0.25");
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_NE(readFile(dir_ / "a.txt").find("\nSTEP -0.25 H           "), std::string::npos);
    EXPECT_NE(readFile(dir_ / "p.txt").find("\nSTEP -0.25 H, PAUSED   "), std::string::npos)
        << readFile(dir_ / "p.txt");
    EXPECT_NE(readFile(dir_ / "b.txt").find("\nSTEP -0.25 H           "), std::string::npos);
}

// The panel's separations and position angles are the ephemeris table's, north up or south up.
TEST_F(LabelsRun, ThePanelsSeparationsAreTheEphemerisTables) {
    RunResult table = runProgram(dir_, "ephemeris --date 2026-12-22T21:00 --csv");
    ASSERT_EQ(table.status, 0) << table.stderrText;
    std::vector<std::string> expected;
    std::istringstream rows(table.stdoutText);
    std::string row;
    std::getline(rows, row);  // the header
    while (std::getline(rows, row)) {
        std::vector<std::string> fields;
        std::istringstream in(row);
        for (std::string field; std::getline(in, field, ',');)
            fields.push_back(field);
        ASSERT_GE(fields.size(), 12u) << row;
        char line[64];
        std::snprintf(line, sizeof line, "%-7.7s %5.1f\" PA %3ld", fields[1].c_str(),
                      std::stod(fields[10]), std::lround(std::stod(fields[11])) % 360);
        expected.push_back(line);
    }
    ASSERT_EQ(expected.size(), 5u);
    writeScript("idle 1\ntext a.txt\n");
    for (const char* orientation : {"", " --south-up", " --mirror --rotate 37"}) {
        const RunResult run =
            runProgram(dir_, std::string("--headless script.txt --labels --start 2026-12-22T21:00 "
                                         "--step-hours 0") +
                                 orientation);
        ASSERT_EQ(run.status, 0) << run.stderrText;
        const std::string text = readFile(dir_ / "a.txt");
        for (const std::string& line : expected)
            EXPECT_NE(text.find("\n" + line), std::string::npos) << orientation << ": " << line;
    }
}

// The rows of tests/data/parallactic-pyephem.csv: the instant, the site and PyEphem's angle.
struct ZenithRow {
    double jd, lat, lon, height, alt, pa;
};

std::vector<ZenithRow> zenithRows() {
    std::vector<ZenithRow> rows;
    for (const std::string& line : test::csvDataLines("parallactic-pyephem.csv")) {
        ZenithRow r{};
        double ra = 0, dec = 0, ha = 0;
        if (std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf,", &r.jd, &r.lat, &r.lon,
                        &r.height, &ra, &dec, &r.alt, &ha, &r.pa) == 9)
            rows.push_back(r);
    }
    return rows;
}

// Each marker of a zenith-up chart on the pixel its offset gives when turned independently by
// PyEphem's parallactic angle: x' = x cos q + y sin q, y' = y cos q - x sin q (clockwise on the
// screen), scaled about the centre (416, 240).
TEST_F(LabelsRun, ZenithUpMarkersWhereTheParallacticAngleOfPyEphemPutsThem) {
    const std::vector<ZenithRow> rows = zenithRows();
    ASSERT_EQ(rows.size(), 20u);
    writeScript("idle 2\nstate z.json\ntext z.txt\n");
    int markers = 0;
    // Every row, and the first three with a camera's --rotate 30 added to the angle.
    std::vector<std::pair<ZenithRow, double>> cases;
    for (const ZenithRow& r : rows)
        cases.push_back({r, 0});
    for (int k = 0; k < 3; ++k)
        cases.push_back({rows[k], 30});
    for (const auto& [r, added] : cases) {
        char args[256];
        std::snprintf(args, sizeof args,
                      "--headless script.txt --precise --zenith-up --site %.4f,%.4f,%.0f "
                      "--start %.8f --step-hours 0 --rotate %.0f",
                      r.lat, r.lon, r.height, r.jd, added);
        const RunResult run = runProgram(dir_, args);
        ASSERT_EQ(run.status, 0) << run.stderrText;
        const nlohmann::json s = state("z.json");
        const double q = (r.pa + added) * std::numbers::pi / 180;
        const double pixelsPerRadius = s["scale"].get<double>() * uranusSemiDiameter;
        for (const auto& satellite : s["moons"]) {
            const double x = satellite["x"].get<double>();
            const double y = satellite["y"].get<double>();
            const double column = 416 + (x * std::cos(q) + y * std::sin(q)) * pixelsPerRadius;
            const double row = 240 - (y * std::cos(q) - x * std::sin(q)) * pixelsPerRadius;
            if (column < 191 || column > 639 || row < 80 || row > 400)
                continue;  // off the chart: parked
            EXPECT_EQ(satellite["currentX"].get<int>(), std::lround(column))
                << args << " " << satellite;
            EXPECT_EQ(satellite["currentY"].get<int>(), std::lround(row))
                << args << " " << satellite;
            ++markers;
        }
        EXPECT_NE(readFile(dir_ / "z.txt").find("ZENITH UP "), std::string::npos);
    }
    EXPECT_GT(markers, 60);
}

TEST_F(LabelsRun, ZenithDownSouthUpAndWithoutASiteOneLineAndStatus2) {
    writeScript("idle 1\ntext z.txt\n");
    RunResult run = runProgram(dir_,
                               "--headless script.txt --zenith-up --site 52,0 --mirror --south-up "
                               "--start 2026-12-26T21:00 --step-hours 0");
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_NE(readFile(dir_ / "z.txt").find("ZENITH DOWN, MIRROR"), std::string::npos);
    run = runProgram(dir_, "--headless script.txt --zenith-up --start 2026-12-26T21:00");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.stderrText,
              "uranus-finder: --zenith-up needs the observer's site: --site LAT,LON[,HEIGHT_M] or "
              "site in the settings file (see uranus-finder --help)\n");
    // The settings file's site does.
    fs::create_directories(dir_ / "config" / "uranus-finder");
    std::ofstream(dir_ / "config" / "uranus-finder" / "config.toml")
        << "site = \"52.0,0.0\"\nzenith_up = true\nlabels = true\n";
    run = runProgram(dir_, "--headless script.txt --start 2026-12-26T21:00 --step-hours 0",
                     "XDG_CONFIG_HOME=" + (dir_ / "config").string());
    ASSERT_EQ(run.status, 0) << run.stderrText;
    const std::string text = readFile(dir_ / "z.txt");
    EXPECT_NE(text.find("ZENITH UP "), std::string::npos) << text;
    EXPECT_NE(text.find("STEP 0 H"), std::string::npos) << text;
}

// At night every satellite's marker, trail, legend sample and label is the brightest red.
TEST_F(LabelsRun, AtNightEverySatellitePixelIsRed255InTheScreenshot) {
    writeScript("key T\nidle 3\nstate n.json\nshot n.png\n");
    const RunResult run =
        runProgram(dir_, "--headless script.txt --night --start 2026-12-22T21:00 --step-hours 1");
    ASSERT_EQ(run.status, 0) << run.stderrText;
    Raster shot{};
    std::string error;
    ASSERT_TRUE(readPng((dir_ / "n.png").string(), shot, error, nightPalette)) << error;
    const auto red = [&](int x, int y) { return nightPalette[shot[y * screenWidth + x]].red; };
    // Markers of this pass and the trail dots of the passes before (a one-hour step).
    const nlohmann::json s = state("n.json");
    for (const auto& satellite : s["moons"]) {
        EXPECT_EQ(red(satellite["currentX"], satellite["currentY"]), 255) << satellite;
        EXPECT_EQ(red(satellite["previousX"], satellite["previousY"]), 255) << satellite;
    }
    // The legend's samples (2x2 pixels each) and the labels: every pixel of the plot box and the
    // legend rows that is neither black nor the disc, grid, frame, ring or text is full red.
    int full = 0;
    for (int y = 32; y < 64; ++y)
        for (int x = 0; x < screenWidth; ++x)
            full += red(x, y) == 255 && nightPalette[shot[y * screenWidth + x]].green == 0 &&
                    shot[y * screenWidth + x] == 15;
    EXPECT_GE(full, 20);
    int labelPixels = 0;
    for (int y = 81; y < 400; ++y)
        for (int x = 192; x < 639; ++x) {
            const int index = shot[y * screenWidth + x];
            if (index == 0 || index == 7 || index == 4 || index == 8)
                continue;  // background, disc, frame and grid, ring and compass
            EXPECT_EQ(nightPalette[index].red, 255) << x << "," << y << " colour " << index;
            ++labelPixels;
        }
    EXPECT_GT(labelPixels, 5 * 8);
}

}  // namespace
}  // namespace uf
