// The settings file in runs of the program binary: its settings reach the chart, the command line
// overrides them, --no-config ignores the file, a bad file stops the run with its line, and
// --write-config writes a file the next run reads. Each test has a settings folder of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/program_run.h"
#include "console/palette.h"
#include "platform/png_file.h"

namespace {

namespace fs = std::filesystem;

using program_run::readFile;
using program_run::runProgram;
using program_run::RunResult;

class SettingsRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = program_run::freshTestFolder("uranus-settings-run-");
        fs::create_directories(dir_ / "settings" / "uranus-finder");
        // One pass at the golden instant, then the eyepiece view of "Ortho 4mm w/2X".
        std::ofstream(dir_ / "script.txt")
            << "idle 1\nshot chart.png\ntext chart.txt\nkey E\nkey B\ntext eyepiece.txt\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path settingsFile() const { return dir_ / "settings" / "uranus-finder" / "config.toml"; }
    void writeSettings(const std::string& text) const {
        std::ofstream(settingsFile(), std::ios::binary) << text;
    }
    // The program with the settings folder of this test.
    RunResult run(const std::string& arguments) const {
        return runProgram(dir_, arguments,
                          "XDG_CONFIG_HOME='" + (dir_ / "settings").string() + "'");
    }
    RunResult runChart(const std::string& options) const {
        return run(options + " --start 2026-12-22T21:00 --headless script.txt");
    }
    // Row `row` (1-30) of a text file the script wrote.
    std::string row(const char* file, int row) const {
        std::istringstream text(readFile(dir_ / file));
        std::string line;
        for (int r = 1; r <= row && std::getline(text, line); ++r) {
        }
        return line;
    }
    bool statusSays(const std::string& orientation) const {
        return row("chart.txt", 2).find("  " + orientation + "   GRID SIZE:") != std::string::npos;
    }
    // True when the shot's colours are those of the palette.
    bool shotIn(const uf::Palette& palette) const {
        uf::Raster screen{};
        std::string error;
        return uf::readPng((dir_ / "chart.png").string(), screen, error, palette);
    }

    fs::path dir_;
};

TEST_F(SettingsRun, TheFilesSettingsReachTheChart) {
    writeSettings(
        "# the view through a diagonal, at night\n"
        "mirror = true\n"
        "rotate = 90\n"
        "night = true\n"
        "focal_length_mm = 1016\n");
    const RunResult result = runChart("");
    ASSERT_EQ(result.status, 0) << result.stderrText;
    EXPECT_TRUE(statusSays("EAST UP, MIRROR")) << row("chart.txt", 2);
    EXPECT_TRUE(shotIn(uf::nightPalette));
    EXPECT_FALSE(shotIn(uf::standardPalette));
    // Half the telescope's focal length: half the power of the default 1016.
    EXPECT_EQ(row("eyepiece.txt", 19).substr(0, 12), "Power:  508 ");

    writeSettings("south_up = true\nrotate = 30\n");  // with --start: 30 + 180
    ASSERT_EQ(runChart("").status, 0);
    EXPECT_TRUE(statusSays("PA 210 IS UP")) << row("chart.txt", 2);
    EXPECT_TRUE(shotIn(uf::standardPalette));
}

TEST_F(SettingsRun, PreciseFromTheFile) {
    writeSettings("precise = true\n");
    ASSERT_EQ(runChart("").status, 0);
    EXPECT_EQ(row("chart.txt", 22).substr(0, 17), "PRECISE POSITIONS");
    ASSERT_EQ(runChart("--no-config").status, 0);
    EXPECT_EQ(row("chart.txt", 22).substr(0, 17), std::string(17, ' '));
}

TEST_F(SettingsRun, TheCommandLineOverridesTheFileAndNoConfigIgnoresIt) {
    writeSettings("rotate = 90\nmirror = true\n");
    ASSERT_EQ(runChart("--rotate 0").status, 0);
    EXPECT_TRUE(statusSays("NORTH UP, MIRROR")) << row("chart.txt", 2);
    ASSERT_EQ(runChart("--night").status, 0);
    EXPECT_TRUE(statusSays("EAST UP, MIRROR")) << row("chart.txt", 2);
    EXPECT_TRUE(shotIn(uf::nightPalette));
    ASSERT_EQ(runChart("--no-config").status, 0);
    EXPECT_TRUE(statusSays("NORTH IS UP")) << row("chart.txt", 2);
    EXPECT_EQ(row("eyepiece.txt", 19).substr(0, 12), "Power: 1016 ");
}

TEST_F(SettingsRun, ABadFileStopsTheRunWithItsLine) {
    writeSettings("mirror = true\n\nrotate = \"east\"\n");
    RunResult result = runChart("");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.stderrText, "uranus-finder: " + settingsFile().string() +
                                     ":3: rotate must be a finite number of degrees "
                                     "(--no-config ignores the file)\n");
    EXPECT_FALSE(fs::exists(dir_ / "chart.png"));
    // Also without --start, before the start dialog; --no-config runs.
    result = run("--headless script.txt");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(std::count(result.stderrText.begin(), result.stderrText.end(), '\n'), 1);
    EXPECT_EQ(runChart("--no-config").status, 0);
}

TEST_F(SettingsRun, WriteConfigWritesTheOptionsForTheNextRun) {
    fs::remove_all(dir_ / "settings");  // the folders are made as needed
    RunResult result = run("--write-config --rotate 333 --night --rate 30");
    ASSERT_EQ(result.status, 0) << result.stderrText;
    EXPECT_EQ(result.stdoutText, "uranus-finder: wrote " + settingsFile().string() + "\n");
    const std::string text = readFile(settingsFile());
    EXPECT_NE(text.find("\nrotate = 333.0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nnight = true\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nrate = 30\n"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(dir_ / "chart.png"));  // it writes and ends

    ASSERT_EQ(runChart("").status, 0);
    EXPECT_TRUE(statusSays("PA 333 IS UP")) << row("chart.txt", 2);
    EXPECT_TRUE(shotIn(uf::nightPalette));

    // Written again over the file's settings: what the command line adds is kept with them.
    ASSERT_EQ(run("--write-config --mirror").status, 0);
    ASSERT_EQ(runChart("").status, 0);
    EXPECT_TRUE(statusSays("PA 333 UP, MIRROR")) << row("chart.txt", 2);

    // The telescope's focal length, on the command line and kept; refused out of its range.
    ASSERT_EQ(run("--write-config --focal-length 1016").status, 0);
    EXPECT_NE(readFile(settingsFile()).find("\nfocal_length_mm = 1016.0\n"), std::string::npos);
    ASSERT_EQ(runChart("").status, 0);
    EXPECT_EQ(row("eyepiece.txt", 19).substr(0, 12), "Power:  508 ");
    ASSERT_EQ(runChart("--focal-length 4064").status, 0);
    EXPECT_EQ(row("eyepiece.txt", 19).substr(0, 12), "Power: 2032 ");
    for (const char* refused : {"0", "1000001", "nan", "-5"}) {
        result = runChart(std::string("--focal-length=") + refused);
        EXPECT_EQ(result.status, 2) << refused;
        EXPECT_NE(result.stderrText.find("focal length"), std::string::npos) << result.stderrText;
    }

    // A bad file is written anew only with --no-config; without, its problem stops the run.
    writeSettings("rotat = 1\n");
    EXPECT_EQ(run("--write-config").status, 2);
    ASSERT_EQ(run("--write-config --no-config").status, 0);
    ASSERT_EQ(runChart("").status, 0);
    EXPECT_TRUE(statusSays("NORTH IS UP")) << row("chart.txt", 2);

    // A place where no file can be written: status 1 and why.
    result =
        runProgram(dir_, "--write-config", "XDG_CONFIG_HOME='" + settingsFile().string() + "'");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.stderrText.find("cannot write"), std::string::npos) << result.stderrText;
}

}  // namespace
