// The satellite markers (colour behind the disc, erasing, parking off the chart), the legend,
// the status line and the key help, read back from the screen.
#include "chart/markers.h"

#include <gtest/gtest.h>

#include <string>

#include "chart/chart.h"
#include "chart_test_state.h"
#include "console/screen_text.h"
#include "doubles/key_queue.h"

namespace uf {
namespace {

using test::chartState;
using test::planetSeenAt;

// A text row padded with blanks to 80 columns (a "·" is two bytes of UTF-8 in one column).
std::string row80(std::string text) {
    std::size_t columns = 0;
    for (unsigned char c : text)
        columns += (c & 0xC0) != 0x80;
    return text + std::string(80 - columns, ' ');
}

struct MarkerFixture : ::testing::Test {
    ReferenceData data = loadReferenceData();
    test::ChartState state = chartState();
    KeyQueue keys;
    Console console{keys};
    MarkerFixture() {
        state.view.planet = planetSeenAt(1.1, -0.35, 4.5);
        state.view.scale = state.defaultScale * 8;  // the disc is some 50 pixels across
    }
    // The key step of the animation between two passes.
    void endPass() { handOverSatellitePlots(state.view); }
    // Puts every satellite off the chart but satellite i, at the offset (x, y) and depth.
    void place(int i, double depth, double x, double y) {
        for (ChartOffset& satellite : state.view.satellites)
            satellite = ChartOffset{1, 100, 100};
        state.view.satellites[i] = ChartOffset{depth, x, y};
    }
    int at(int x, int y) const { return console.getPixel(x, y); }
};

TEST_F(MarkerFixture, OffsetsBecomePixelsThroughTheChartConversion) {
    state.view.scale = state.defaultScale;
    place(0, 1, 1.0, 1.0);  // one planet radius right and up: 6.30 pixels each way
    plotSatellites(console, state.view, data);
    EXPECT_EQ(state.view.plots[0].currentX, 422);
    EXPECT_EQ(state.view.plots[0].currentY, 234);
    EXPECT_EQ(at(422, 234), 9);  // Ariel's light blue
}

TEST_F(MarkerFixture, BehindTheDiscWithinItsBoundingRectangleTheDiscColour) {
    struct Case {
        double depth, x, y;
        int colour;
    };
    const int own = data.satellites[2].colour;  // Titania's red
    const Case cases[] = {
        {-0.5, 0.9, 0.5, 7},        {+0.5, 0.9, 0.5, own}, {-0.5, 0.9, 0.98, own},
        {-0.1, 1.0, 0.0, 7},        {-0.1, -1.0, 0.0, 7},  {-0.1, 1.0000001, 0.0, own},
        {-0.1, 0.0, 1 / 1.0235, 7}, {0.0, 0.5, 0.5, own},  {-0.1, -0.9, -0.97, 7},
    };
    for (const Case& c : cases) {
        drawChart(console, state.view, data);
        resetSatellitePlots(state.view);
        place(2, c.depth, c.x, c.y);
        plotSatellites(console, state.view, data);
        EXPECT_EQ(at(state.view.plots[2].currentX, state.view.plots[2].currentY), c.colour)
            << c.depth << " " << c.x << " " << c.y;
    }
}

TEST_F(MarkerFixture, OffTheChartParkedAtTheTopLeftPixelOnTheFrameLinesNot) {
    struct Case {
        int x, y;
        bool parked;
    };
    const Case cases[] = {{190, 240, true}, {640, 240, true},  {300, 79, true},
                          {300, 401, true}, {191, 240, false}, {639, 240, false},
                          {300, 80, false}, {300, 400, false}, {-5000, -7, true}};
    for (const Case& c : cases) {
        drawChart(console, state.view, data);
        resetSatellitePlots(state.view);
        SatellitePlot& plot = state.view.plots[3];
        plot.currentX = static_cast<std::int16_t>(c.x);
        plot.currentY = static_cast<std::int16_t>(c.y);
        plotSatelliteMarker(console, state.view, data, 3);
        if (c.parked) {
            EXPECT_EQ(plot.currentX, 0) << c.x << "," << c.y;
            EXPECT_EQ(plot.currentY, 0) << c.x << "," << c.y;
            EXPECT_EQ(at(0, 0), 15);
        } else {
            EXPECT_EQ(plot.currentX, c.x);
            EXPECT_EQ(plot.currentY, c.y);
            EXPECT_EQ(plot.savedColour, 8);  // the frame line under it
            EXPECT_EQ(at(c.x, c.y), 15);
        }
    }
}

TEST_F(MarkerFixture, NextPassGivesThePixelItsSavedColourUnlessTrailsAreOn) {
    drawChart(console, state.view, data);
    drawGridLines(console, state.view, data);
    resetSatellitePlots(state.view);
    place(0, 1, (266 - 416) / (state.view.scale * 35.02), 0);  // on the grid line x = 266
    plotSatellites(console, state.view, data);
    const int x = state.view.plots[0].currentX, y = state.view.plots[0].currentY;
    ASSERT_EQ(x, 266);
    EXPECT_EQ(state.view.plots[0].savedColour, 8);
    EXPECT_EQ(at(x, y), 9);
    endPass();
    place(0, 1, (300 - 416) / (state.view.scale * 35.02), 0);
    plotSatellites(console, state.view, data);
    EXPECT_EQ(at(x, y), 8);  // the grid line is whole again
    EXPECT_EQ(at(300, 240), 9);

    state.view.trailsOn = 1;
    endPass();
    place(0, 1, (310 - 416) / (state.view.scale * 35.02), 0);
    plotSatellites(console, state.view, data);
    EXPECT_EQ(at(300, 240), 9);  // the trail stays
    EXPECT_EQ(at(310, 240), 9);
}

TEST_F(MarkerFixture, TwoSatellitesOnOnePixelLeaveTheEarlierOnesColourBehind) {
    drawChart(console, state.view, data);
    resetSatellitePlots(state.view);
    const double x = (300 - 416) / (state.view.scale * 35.02);
    for (ChartOffset& satellite : state.view.satellites)
        satellite = ChartOffset{1, 100, 100};
    state.view.satellites[0] = ChartOffset{1, x, 0};
    state.view.satellites[1] = ChartOffset{1, x, 0};
    plotSatellites(console, state.view, data);
    EXPECT_EQ(at(300, 240), 2);                      // Umbriel, plotted last
    EXPECT_EQ(state.view.plots[1].savedColour, 9);   // saved Ariel's colour
    EXPECT_EQ(at(0, 0), data.satellites[4].colour);  // the parked ones: Miranda plotted last
    endPass();
    state.view.satellites[0].x = state.view.satellites[1].x =
        (320 - 416) / (state.view.scale * 35.02);
    plotSatellites(console, state.view, data);
    EXPECT_EQ(at(300, 240), 9);  // a dot of Ariel's colour stays behind
}

TEST_F(MarkerFixture, AfterTheGridIsSwitchedOffTheErasePutsBackTheGridColour) {
    drawChart(console, state.view, data);
    drawGridLines(console, state.view, data);
    resetSatellitePlots(state.view);
    place(0, 1, (566 - 416) / (state.view.scale * 35.02), (240 - 140) / (state.view.scale * 35.02));
    plotSatellites(console, state.view, data);
    ASSERT_EQ(state.view.plots[0].currentX, 566);
    ASSERT_EQ(state.view.plots[0].currentY, 140);
    endPass();
    // G switches the grid off: the chart is redrawn, the markers are not reset.
    drawChart(console, state.view, data);
    EXPECT_EQ(at(566, 140), 0);
    state.view.satellites[0].x = (516 - 416) / (state.view.scale * 35.02);
    plotSatellites(console, state.view, data);
    EXPECT_EQ(at(566, 140), 8);  // the saved grid colour comes back on the clean chart
}

TEST_F(MarkerFixture, ResetLeavesTheCurrentPositions) {
    state.view.plots[2] = SatellitePlot{10, 20, 30, 40, 5};
    resetSatellitePlots(state.view);
    EXPECT_EQ(state.view.plots[2].previousX, 0);
    EXPECT_EQ(state.view.plots[2].previousY, 0);
    EXPECT_EQ(state.view.plots[2].savedColour, 0);
    EXPECT_EQ(state.view.plots[2].currentX, 30);
    EXPECT_EQ(state.view.plots[2].currentY, 40);
    // The next plot then erases nothing visible: (0, 0) is set to 0, which it already is.
    drawChart(console, state.view, data);
    place(2, 1, 0.5, 0.5);
    plotSatellites(console, state.view, data);
    EXPECT_EQ(at(0, 0), data.satellites[4].colour);
}

TEST_F(MarkerFixture, LegendNamesColourSamplesAndMagnitudes) {
    drawChart(console, state.view, data);
    drawLegend(console, state.view, data);  // distance term 5.00
    EXPECT_EQ(screenRow(console.raster(), 3),
              row80("Ariel    (·) MAG=  6.45  Umbriel  (·) MAG=  7.10  Titania  (·) MAG=  6.02  "));
    EXPECT_EQ(screenRow(console.raster(), 4),
              row80("Oberon   (·) MAG=  6.23  Miranda  (·) MAG=  8.60  "));
    const int places[5][2] = {{83, 39}, {284, 39}, {482, 39}, {83, 55}, {284, 55}};
    for (int i = 0; i < 5; ++i) {
        const int x = places[i][0], y = places[i][1];
        for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, -1}, {1, -1}})
            EXPECT_EQ(at(x + dx, y + dy), data.satellites[i].colour) << i;
        EXPECT_EQ(at(x - 1, y), 0) << i;
        EXPECT_EQ(at(x + 2, y), 0) << i;
        EXPECT_EQ(at(x, y + 1), 0) << i;
        EXPECT_EQ(at(x, y - 2), 0) << i;
    }
    // A magnitude of 100 or more widens its field; the rest of the row moves right.
    state.view.planet.distanceModulus = 98.6;
    console.clearScreen();
    drawLegend(console, state.view, data);
    // The samples stay at their pixels, now in other cells.
    EXPECT_EQ(screenRow(console.raster(), 3),
              row80("Ariel    (·) MAG= %100.05  Umbriel ·( ) MAG= %100.70  Titani·  ( ) MAG= "
                    "99.62  "));
    EXPECT_EQ(at(83, 39), 9);
}

TEST_F(MarkerFixture, StatusLineDateTimeOrientationAndGridSize) {
    state.calendar.month = 7;
    state.calendar.day = 4;
    state.calendar.year = 2000;
    state.calendar.utPacked = 1.30;
    state.view.scale = state.defaultScale;
    state.view.planet.distance = 19.0;  // 50 / (0.18 x 19) = 14.6 arc seconds
    drawStatusLine(console, state.view, state.calendar);
    EXPECT_EQ(screenRow(console.raster(), 2),
              row80(" 7 / 4 / 2000   UT:  1.30  NORTH IS UP   GRID SIZE:  14.6 ARC SEC  "));
    EXPECT_EQ(console.cursorRow(), 3);
    EXPECT_EQ(console.cursorColumn(), 1);

    // Written over a longer line: its two last blanks cover what was left.
    state.calendar.month = 12;
    state.calendar.day = 25;
    drawStatusLine(console, state.view, state.calendar);
    state.calendar.month = 7;
    state.calendar.day = 4;
    state.view.southUp = 1;
    state.view.scale = state.defaultScale * 2;
    drawStatusLine(console, state.view, state.calendar);
    EXPECT_EQ(screenRow(console.raster(), 2),
              row80(" 7 / 4 / 2000   UT:  1.30  SOUTH IS UP   GRID SIZE:   7.3 ARC SEC  "));

    state.view.scale = state.defaultScale / 128;  // a grid of 1871 arc seconds
    state.view.southUp = 0;
    drawStatusLine(console, state.view, state.calendar);
    EXPECT_EQ(screenRow(console.raster(), 2),
              row80(" 7 / 4 / 2000   UT:  1.30  NORTH IS UP   GRID SIZE: %1871.3 ARC SEC  "));
}

TEST_F(MarkerFixture, KeyHelpOnRowsSevenToSeventeen) {
    drawKeyHelp(console);
    const char* lines[] = {"<ESC> New Date",    "<B> Backs up",       "<F> Faster",
                           "<S> Slower",        "<Z> Zoom in",        "<M> Zoom out",
                           "<T> Moon trails",   "<R> Resets Scale",   "<G> Grid Toggle",
                           "<E> Eyepiece View", "Any other key stops"};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(screenRow(console.raster(), 7 + i), row80(lines[i]));
    EXPECT_EQ(console.cursorRow(), 18);
    EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(MarkerFixture, NoSatelliteBeyondTheFifth) {
    drawChart(console, state.view, data);
    const Raster before = console.raster();
    const auto plots = state.view.plots;
    plotSatelliteMarker(console, state.view, data, 5);
    plotSatelliteMarker(console, state.view, data, -1);
    EXPECT_TRUE(console.raster() == before);
    for (int i = 0; i < satelliteCount; ++i)
        EXPECT_EQ(state.view.plots[i].savedColour, plots[i].savedColour);
}

}  // namespace
}  // namespace uf
