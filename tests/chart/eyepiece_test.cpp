// The eyepiece view: its menu, the power and field of a choice, the telescope's focal length
// (typed in inches, refused with the reason when no scale can be formed from it, left with
// Escape or an empty line), keys outside the menu and the escape key.
#include "chart/eyepiece.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/markers.h"
#include "chart_test_state.h"
#include "console/key_codes.h"
#include "console/screen_text.h"
#include "doubles/key_queue.h"

namespace uf {
namespace {

using test::chartState;
using test::planetSeenAt;

// The keys of a test, keeping the screen text seen at each poll and each key read.
class WatchedKeys : public KeyQueue {
  public:
    std::vector<std::string> polled;  // screenText at each poll
    std::vector<std::string> read;    // screenText at each key read (the focal-length line)
    std::string pollKey(const Raster& screen) override {
        polled.push_back(screenText(screen));
        return KeyQueue::pollKey(screen);
    }
    std::string readKey(const Raster& screen) override {
        read.push_back(screenText(screen));
        return KeyQueue::readKey(screen);
    }
};

// Row `row` (1-30) of a screen text, without its line feed.
std::string rowOf(const std::string& text, int row) {
    std::size_t start = 0;
    for (int r = 1; r < row; ++r)
        start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

// The first 22 columns of a row: the side panel (the panel holds no "·").
std::string panel(const std::string& text, int row) {
    return rowOf(text, row).substr(0, 22);
}

std::string padded(std::string text) {
    text.resize(22, ' ');
    return text;
}

struct EyepieceFixture : ::testing::Test {
    ReferenceData data = loadReferenceData();
    test::ChartState state = chartState();
    WatchedKeys keys;
    Console console{keys};
    EyepieceFixture() {
        state.view.planet = planetSeenAt(1.1, -0.35, 4.5);  // 19.5 AU
        state.calendar.month = 12;
        state.calendar.day = 22;
        state.calendar.year = 2026;
        state.calendar.utPacked = 21;
        // The chart as the animation shows it before E is pressed.
        drawChart(console, state.view, data);
        resetSatellitePlots(state.view);
        drawLegend(console, state.view, data);
        drawKeyHelp(console);
        state.view.satellites[0] = ChartOffset{1, 3.0, 1.0};
        state.view.satellites[1] = ChartOffset{-1, -6.0, 2.0};
        state.view.satellites[2] = ChartOffset{1, 9.0, -3.0};
        state.view.satellites[3] = ChartOffset{1, -12.0, -4.0};
        state.view.satellites[4] = ChartOffset{1, 1.5, 0.5};
        plotSatellites(console, state.view, data);
        drawStatusLine(console, state.view, state.calendar);
    }
    // The E key of the animation.
    void pressE() {
        clearSidePanel(console);
        eyepieceView(console, state.view, state.calendar, data);
        drawStatusLine(console, state.view, state.calendar);
        drawKeyHelp(console);
    }
    std::string screen() const { return screenText(console.raster()); }
};

TEST_F(EyepieceFixture, MenuOfTwentyEyepiecesOnTheSidePanel) {
    const std::string before = screen();
    keys.push("\x1b");
    pressE();
    ASSERT_EQ(keys.polled.size(), 1u);
    const std::string& menu = keys.polled[0];
    EXPECT_EQ(panel(menu, 7), padded("Press key in < > to"));
    EXPECT_EQ(panel(menu, 8), padded("select eyepiece. Press"));
    EXPECT_EQ(panel(menu, 9), padded("<ESC> to skip."));
    for (int k = 0; k < 20; ++k) {
        std::string line = "<";
        line += static_cast<char>('A' + k);
        line += "> ";
        line += data.eyepieces[k].name;
        EXPECT_EQ(panel(menu, 10 + k), padded(line));
    }
    EXPECT_EQ(panel(menu, 19), padded("<J> Plossl,7.4mm"));
    EXPECT_EQ(panel(menu, 29), padded("<T> Objective FL"));
    EXPECT_EQ(panel(menu, 30), padded(""));
    // Beside the panel nothing changed.
    for (int row = 1; row <= 30; ++row)
        EXPECT_EQ(rowOf(menu, row).substr(22), rowOf(before, row).substr(22)) << row;
}

TEST_F(EyepieceFixture, EscapeRightAwayChangesNothing) {
    const Raster before = console.raster();
    const test::ChartState saved = state;
    keys.push("\x1b");
    pressE();
    EXPECT_TRUE(console.raster() == before);
    EXPECT_EQ(state.view.scale, saved.view.scale);
    EXPECT_EQ(state.view.gridShown, saved.view.gridShown);
    for (int i = 0; i < satelliteCount; ++i) {  // no marker plotted, none for a sixth satellite
        EXPECT_EQ(state.view.plots[i].currentX, saved.view.plots[i].currentX);
        EXPECT_EQ(state.view.plots[i].savedColour, saved.view.plots[i].savedColour);
    }
    EXPECT_EQ(panel(screen(), 7), padded("<ESC> New Date"));
    EXPECT_EQ(panel(screen(), 18), padded(""));
}

TEST_F(EyepieceFixture, Plossl26mmWithTheDefaultTelescope) {
    state.view.gridShown = 1;
    drawGridLines(console, state.view, data);
    keys.push("O");
    pressE();
    EXPECT_EQ(panel(screen(), 18), padded("Plossl 26mm"));
    EXPECT_EQ(panel(screen(), 19), padded("Power:   78"));
    EXPECT_EQ(panel(screen(), 20), padded("FOV: 2303 Arc Sec"));
    EXPECT_EQ(panel(screen(), 17), padded("Any other key stops"));
    const double power = 2032.0 / 26;
    const double trueField = 50 * 3600 / power;
    EXPECT_EQ(state.view.scale, 300 / (trueField * 19.5));
    EXPECT_EQ(state.view.gridShown, 0);
    EXPECT_EQ(console.getPixel(266, 100), 0);  // the grid is gone
    // The grid size is a sixth of the true field; the circle spans 300 pixels about the centre.
    EXPECT_NE(rowOf(screen(), 2).find("GRID SIZE: 383.9 ARC SEC  "), std::string::npos);
    EXPECT_EQ(console.getPixel(566, 240), 9);
    EXPECT_EQ(console.getPixel(266, 240), 9);
    EXPECT_EQ(console.getPixel(416, 90), 9);
    EXPECT_EQ(console.getPixel(416, 390), 9);
    // The markers start afresh on the redrawn chart.
    for (const SatellitePlot& plot : state.view.plots) {
        EXPECT_EQ(plot.previousX, 0);
        EXPECT_EQ(plot.savedColour, 0);
    }
}

TEST_F(EyepieceFixture, Ortho4mmWithAmplifierFillsThePowerField) {
    keys.push("B");
    pressE();
    EXPECT_EQ(panel(screen(), 18), padded("Ortho 4mm w/2X"));
    EXPECT_EQ(panel(screen(), 19), padded("Power: 1016"));
    EXPECT_EQ(panel(screen(), 20), padded("FOV:  156 Arc Sec"));
}

TEST_F(EyepieceFixture, LowerCaseLettersSelectLikeUpperCase) {
    keys.push("o");
    pressE();
    const std::string lower = screen();
    const double lowerScale = state.view.scale;
    keys.push("O");
    pressE();
    EXPECT_EQ(screen(), lower);
    EXPECT_EQ(state.view.scale, lowerScale);
}

TEST_F(EyepieceFixture, KeysOutsideTheMenuWriteItAgain) {
    const double scale = state.view.scale;
    for (const std::string& key :
         std::vector<std::string>{"U", "z", "[", "@", "1", "\r", " ", extendedKeyText('8')})
        keys.push(key);
    keys.pushIdle(3);  // polls that find no key wait on
    keys.push("\x1b");
    pressE();
    EXPECT_EQ(keys.polled.size(), 12u);
    for (const std::string& seen : keys.polled)
        EXPECT_EQ(seen, keys.polled[0]);
    EXPECT_EQ(state.view.scale, scale);
    EXPECT_EQ(panel(screen(), 7), padded("<ESC> New Date"));
}

TEST_F(EyepieceFixture, FocalLengthOf80InchesClearsTheScreenAndGivesTheDefaultTexts) {
    keys.push("T");
    keys.pushLine("80");
    keys.push("O");
    pressE();
    // The prompt stood on row 30 of the menu.
    ASSERT_FALSE(keys.read.empty());
    EXPECT_EQ(panel(keys.read[0], 30), padded("Focal length in inches"));
    EXPECT_EQ(rowOf(keys.read[0], 30).substr(0, 25), "Focal length in inches ? ");
    // At the next poll the screen was cleared: no chart, no status line, only the menu.
    ASSERT_EQ(keys.polled.size(), 2u);
    EXPECT_EQ(rowOf(keys.polled[1], 2), std::string(80, ' '));
    EXPECT_EQ(panel(keys.polled[1], 7), padded("Press key in < > to"));
    // 80 x 25.399999618530273 mm is a hair short of 2032 mm: the same texts.
    EXPECT_EQ(panel(screen(), 19), padded("Power:   78"));
    EXPECT_EQ(panel(screen(), 20), padded("FOV: 2303 Arc Sec"));
    const double power = 80 * 25.399999618530273 / 26;
    EXPECT_EQ(state.view.scale, 300 / (50 * 3600 / power * 19.5));
}

TEST_F(EyepieceFixture, FocalLengthWithoutAUsableScaleIsRefusedWithTheReason) {
    keys.push("t");
    // Zero, negative, too large for a double once in millimetres, and so small that the widest
    // true field overflows: each is refused with its reason and asked for again.
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"0", "The focal length must be more than 0 inches"},
        {"-5", "The focal length must be more than 0 inches"},
        {"1e307", "No chart scale with this focal length: it is too long or too short"},
        {"1e-305", "No chart scale with this focal length: it is too long or too short"},
    };
    for (const Case& c : cases)
        keys.pushLine(c.line);
    keys.pushLine("80");
    keys.push("O");
    pressE();
    EXPECT_EQ(keys.pending(), 0u);
    // Before each new line: the reason, how to keep the focal length, and the prompt again.
    const std::string prompt = "Focal length in inches ? " + std::string(55, ' ');
    std::vector<std::string> prompts;
    for (const std::string& seen : keys.read) {
        if (rowOf(seen, 30) == prompt)
            prompts.push_back(seen);
        EXPECT_EQ(seen.find("Redo"), std::string::npos);
    }
    ASSERT_EQ(prompts.size(), 5u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(rowOf(prompts[k + 1], 28).substr(0, std::strlen(cases[k].reason)),
                  cases[k].reason);
        EXPECT_EQ(rowOf(prompts[k + 1], 29).substr(0, 44),
                  "Esc or an empty line keeps the focal length ");
    }
    EXPECT_EQ(panel(screen(), 19), padded("Power:   78"));
    EXPECT_EQ(panel(screen(), 20), padded("FOV: 2303 Arc Sec"));
}

TEST_F(EyepieceFixture, EscapeOrAnEmptyLineLeavesThePromptWithTheFocalLengthKept) {
    const std::vector<std::vector<std::string>> leaving = {
        {"\x1b"}, {"\r"}, {" ", " ", "\r"}, {"4", "0", "\x1b"}, {"0", "\r", "\x1b"}};
    for (const auto& leave : leaving) {
        keys.push("T");
        for (const std::string& key : leave)
            keys.push(key);
        keys.push("O");
        pressE();
        EXPECT_EQ(keys.pending(), 0u);
        // Back at the menu over a cleared screen, as after a focal length typed; the
        // telescope's own focal length gives the default texts.
        EXPECT_EQ(rowOf(keys.polled.back(), 2), std::string(80, ' '));
        EXPECT_EQ(panel(screen(), 19), padded("Power:   78"));
        keys.polled.clear();
    }
}

TEST_F(EyepieceFixture, WithoutAPlanetDistanceEveryFocalLengthIsRefusedAndEscapeLeaves) {
    state.view.planet.distance = std::nan("");
    const double scale = state.view.scale;
    keys.push("T");
    keys.pushLine("80");
    keys.pushLine("80");
    keys.push("\x1b");
    keys.push("\x1b");
    pressE();
    EXPECT_EQ(keys.pending(), 0u);
    ASSERT_EQ(keys.read.size(), 7u);  // 8, 0, Enter, 8, 0, Enter, Escape at the prompt
    EXPECT_EQ(rowOf(keys.read[3], 28).substr(0, 69),
              "No chart scale: the planet's distance at this instant is not a number");
    EXPECT_EQ(state.view.scale, scale);
}

TEST_F(EyepieceFixture, EachVisitStartsFromTheTelescopesOwnFocalLength) {
    keys.push("T");
    keys.pushLine("40");
    keys.push("\x1b");
    pressE();
    keys.push("O");
    pressE();
    EXPECT_EQ(panel(screen(), 19), padded("Power:   78"));
}

}  // namespace
}  // namespace uf
