// Whole screens of the chart for 2026 December 22, 21:00 UT, compared pixel for pixel with the
// PNG files in tests/data/golden. The files were written by this test (run it with
// URANUS_UPDATE_GOLDEN=1 to write them anew) and checked by eye before they were committed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "chart/chart.h"
#include "chart/eyepiece.h"
#include "chart/markers.h"
#include "chart/redraw.h"
#include "chart_test_state.h"
#include "doubles/key_queue.h"
#include "ephemeris/moon_theory.h"
#include "ephemeris/planet_geometry.h"
#include "platform/png_file.h"

namespace uf {
namespace {

struct GoldenChart : ::testing::Test {
    ReferenceData data = loadReferenceData();
    AppState state = test::chartState();
    KeyQueue keys;
    Console console{keys};

    GoldenChart() {
        state.centuriesJ2000 = test::goldenCenturies;
        state.julianDay = test::goldenJulianDay;
        state.calMonth = 12;
        state.calDay = 22;
        state.calYear = 2026;
        state.utPacked = 21;
        state.view.planet = computePlanetGeometry(data, state.centuriesJ2000);
    }
    // What the animation does after a planet computation: the chart, fresh markers, the texts.
    void fullRedraw() {
        drawChart(console, state.view, data);
        resetMoonPlots(state.view);
        drawLegend(console, state.view, data);
        drawKeyHelp(console);
    }
    // One animation pass at the same instant, then its key step's move of the markers.
    void pass() {
        state.view.moons =
            computeMoonOffsets(data, state.view.planet, state.centuriesJ2000, state.view.southUp);
        plotMoons(console, state.view, data);
        drawStatusLine(console, state.view, chartClockOf(state));
        handOverMoonPlots(state.view);
    }
    void expectGolden(const std::string& name) {
        const std::string path = std::string(URANUS_TEST_DATA_DIR) + "/golden/" + name;
        std::string error;
        if (std::getenv("URANUS_UPDATE_GOLDEN") != nullptr) {
            ASSERT_TRUE(writePng(path, console.raster(), error)) << error;
            return;
        }
        Raster golden{};
        ASSERT_TRUE(readPng(path, golden, error)) << error;
        int differing = 0;
        for (std::size_t i = 0; i < golden.size(); ++i)
            differing += golden[i] != console.raster()[i];
        EXPECT_EQ(differing, 0) << name;
    }
};

TEST_F(GoldenChart, NorthUp) {
    fullRedraw();
    pass();
    expectGolden("chart-north-up.png");
}

TEST_F(GoldenChart, SouthUp) {
    state.view.southUp = 1;
    fullRedraw();
    pass();
    expectGolden("chart-south-up.png");
}

TEST_F(GoldenChart, ZoomedInThreeTimes) {
    fullRedraw();
    pass();
    for (int z = 0; z < 3; ++z) {  // Z pressed three times: each a reset and a zoom redraw
        state.view.scale = state.view.scale * 2;
        resetMoonPlots(state.view);
        redrawChart(console, state.view, chartClockOf(state), data);
        pass();
    }
    expectGolden("chart-zoomed.png");
}

TEST_F(GoldenChart, WithGrid) {
    fullRedraw();
    pass();
    state.view.gridShown = 1;  // G: the lines over the chart and its markers
    drawGridLines(console, state.view, data);
    pass();
    expectGolden("chart-grid.png");
}

TEST_F(GoldenChart, EyepieceView) {
    fullRedraw();
    pass();
    keys.push("B");  // E, then "Ortho 4mm w/2X"
    clearSidePanel(console);
    eyepieceView(console, state.view, chartClockOf(state), data);
    drawStatusLine(console, state.view, chartClockOf(state));
    drawKeyHelp(console);
    pass();
    expectGolden("chart-eyepiece.png");
}

}  // namespace
}  // namespace uf
