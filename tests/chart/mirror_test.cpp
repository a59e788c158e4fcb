// The mirrored chart (a star diagonal's view): the ring outline and the satellite markers are
// reflected about the planet's centre column; the disc, the frame and the text are not.
#include <gtest/gtest.h>

#include "chart/chart.h"
#include "chart/markers.h"
#include "chart_test_state.h"
#include "console/console.h"
#include "console/screen_text.h"
#include "data/reference_data.h"
#include "doubles/key_queue.h"
#include "ephemeris/planet_geometry.h"
#include "ephemeris/satellite_theory.h"
#include "time/julian_day.h"

namespace uf {
namespace {

// Draws one instant twice, plain and mirrored, and compares the screens pixel by pixel through the
// reflection x to 832 - x, which is twice the centre column minus x. DrawnChart runs the whole
// path from calendar date through planet geometry and satellite offsets to the drawn raster, so
// the tests only read pixels, plotted marker positions and text rows. Two further tests cover a
// circle drawn straight on the console and the wording of the status line. The centre column here
// must equal the frame centre that DrawnChart sets.
constexpr int centreColumn = 416;

// Filled by position, so the order of the fields matters: {12, 22, 2026, 21, 8, 0} is 22 December
// 2026 at 21:00, at eight times the default scale, with north up.
struct MirrorCase {
    double month, day, year, hours;  // the instant
    double scaleFactor;              // times the default scale
    std::int16_t southUp;
};

// The chart and the markers of one instant, mirrored or not.
struct DrawnChart {
    // Declared before the console, which is built from it: members are initialised in the order of
    // declaration.
    KeyQueue keys;
    Console console{keys};
    test::ChartState state;

    DrawnChart(const ReferenceData& data, const MirrorCase& c, std::int16_t mirrored) {
        state.view.frame.centreX = 416.0;
        state.view.frame.centreY = 240.0;
        state.view.frame.yAspect = 1.0;
        state.view.scale = state.defaultScale * c.scaleFactor;
        state.view.southUp = c.southUp;
        state.view.mirrored = mirrored;
        const JulianInstant instant = calendarToJulianDay(c.month, c.day, c.year, c.hours);
        state.centuriesJ2000 = instant.centuries;
        const CalendarInstant calendar = julianDayToCalendar(instant.julianDay);
        state.calendar = calendar;
        state.view.planet = computePlanetGeometry(data, state.centuriesJ2000);
        // The offsets depend on southUp but not on mirrored, so both charts of a case start from
        // equal offsets and the reflection first shows in the plotted markers. The planet must be
        // computed beforehand.
        state.view.satellites =
            computeSatelliteOffsets(data, state.view.planet, state.centuriesJ2000, c.southUp);
        console.setGraphicsMode();
        drawChart(console, state.view, data);
        resetSatellitePlots(state.view);
        plotSatellites(console, state.view, data);
        drawStatusLine(console, state.view, state.calendar);
    }
};

TEST(MirroredChart, RingAndMarkersAreReflectedAboutTheCentreColumn) {
    const ReferenceData data = loadReferenceData();
    const MirrorCase cases[] = {
        {12, 22, 2026, 21, 1, 0}, {12, 22, 2026, 21, 1, 1}, {12, 22, 2026, 21, 8, 0},
        {7, 1, 2007, 0, 4, 1},    {3, 15, 2030, 6, 16, 0},  {1, 1, 2000, 12, 2, 1},
    };
    for (const MirrorCase& c : cases) {
        const DrawnChart plain(data, c, 0);
        const DrawnChart mirrored(data, c, 1);
        // Ring pixels (colour 15) inside the box, wherever the reflection is inside it too.
        int ringPixels = 0;
        for (int y = 81; y <= 399; ++y) {
            // Columns 193 to 637 reflect to 639 down to 195.
            for (int x = 193; x <= 637; ++x) {
                const auto px = static_cast<std::int16_t>(x), py = static_cast<std::int16_t>(y);
                const auto rx = static_cast<std::int16_t>(2 * centreColumn - x);
                const bool plainRing = plain.console.getPixel(px, py) == 15;
                const bool mirroredRing = mirrored.console.getPixel(rx, py) == 15;
                ASSERT_EQ(plainRing, mirroredRing)
                    << "pixel " << x << "," << y << " of case " << c.year << " x" << c.scaleFactor;
                ringPixels += plainRing;
            }
        }
        // Two charts without a ring would also match, so some ring must have been seen.
        EXPECT_GT(ringPixels, 20);
        for (int i = 0; i < satelliteCount; ++i) {
            const SatellitePlot& a = plain.state.view.plots[i];
            const SatellitePlot& b = mirrored.state.view.plots[i];
            // A marker at (0, 0) is parked off the chart and has no reflection to compare.
            const bool bothOnChart =
                !(a.currentX == 0 && a.currentY == 0) && !(b.currentX == 0 && b.currentY == 0);
            if (bothOnChart) {
                EXPECT_EQ(b.currentX, 2 * centreColumn - a.currentX) << i;
                EXPECT_EQ(b.currentY, a.currentY) << i;
            }
        }
        // The frame and its ticks stay where they are.
        EXPECT_EQ(mirrored.console.getPixel(191, 200), 8);
        EXPECT_EQ(mirrored.console.getPixel(639, 200), 8);
        EXPECT_EQ(mirrored.console.getPixel(216, 81), 8);
    }
}

TEST(MirroredChart, EyepieceFieldCircleIsItsOwnReflection) {
    KeyQueue keys;
    Console console(keys);
    console.setGraphicsMode();
    console.drawCircle(416.0f, 240.0f, 150.0f, 9);
    int circlePixels = 0;
    for (int y = 0; y < screenHeight; ++y) {
        // Starts at the reflection of the last column, so that both x and its reflection lie on
        // the screen.
        for (int x = 2 * centreColumn - (screenWidth - 1); x < screenWidth; ++x) {
            const auto py = static_cast<std::int16_t>(y);
            const bool here = console.getPixel(static_cast<std::int16_t>(x), py) == 9;
            const bool reflected =
                console.getPixel(static_cast<std::int16_t>(2 * centreColumn - x), py) == 9;
            ASSERT_EQ(here, reflected) << x << "," << y;
            circlePixels += here;
        }
    }
    // A thin outline of radius 150 that steps diagonally has about 5.66 * 150 = 849 pixels, so a
    // blank or broken circle fails here.
    EXPECT_GT(circlePixels, 800);
}

TEST(MirroredChart, StatusLineNamesTheMirror) {
    const ReferenceData data = loadReferenceData();
    for (std::int16_t southUp : {0, 1}) {
        const DrawnChart chart(data, {12, 22, 2026, 21, 1, southUp}, 1);
        const std::string row = screenRow(chart.console.raster(), 2);
        const char* expected = southUp == 1 ? "SOUTH UP, MIRROR" : "NORTH UP, MIRROR";
        std::string line = " 12 / 22 / 2026   UT: 21.00  " + std::string(expected) +
                           "   GRID SIZE:  14.9 ARC SEC  ";
        // The text has 74 characters and gets six blanks; without this check, resize would
        // silently cut a longer one.
        ASSERT_LE(line.size(), 80u);
        line.resize(80, ' ');
        EXPECT_EQ(row, line);
    }
}

}  // namespace
}  // namespace uf
