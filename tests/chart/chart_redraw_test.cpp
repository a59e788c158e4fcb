// drawChart against the loops as written: the same pixels at every scale where those loops end,
// and, where they would never end, what they would have drawn, at any scale, for charts north
// and south up, turned and mirrored.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>

#include "chart/chart.h"
#include "chart_literal.h"
#include "chart_test_state.h"
#include "doubles/key_queue.h"

namespace uf {
namespace {

using test::chartState;
using test::planetSeenAt;

struct Geometry {
    const char* name;
    double longitude, latitude, poleAngle;  // rad
};

// Ring tilted either way, open, edge-on, a hair from edge-on, and seen pole-on.
constexpr Geometry geometries[] = {
    {"Tilted", 1.1, -0.35, 4.5},
    {"Open", 5.0, 0.95, 1.3},
    {"EdgeOn", 2.0, 0.0, 0.7},
    {"NearlyEdgeOn", 0.4, 1e-4, 4.0},
    {"PoleOnNorth", 0.3, std::numbers::pi / 2, 0.0},
    {"PoleOnSouth", 3.0, -std::numbers::pi / 2, 2.2},
};

// How the chart lies: north or south up, turned and mirrored.
struct Orientation {
    const char* name;
    std::int16_t southUp;
    double rotation;  // degrees
    std::int16_t mirrored;
};

constexpr Orientation orientations[] = {
    {"NorthUp", 0, 0, 0},
    {"SouthUp", 1, 0, 0},
    {"Turned30", 0, 30, 0},
    {"SouthUpTurned90Mirrored", 1, 90, 1},
    {"Turned333Mirrored", 0, 333, 1},
};

void orient(test::ChartState& state, int orientation) {
    const Orientation& o = orientations[orientation];
    state.view.southUp = o.southUp;
    state.view.rotation = o.rotation;
    state.view.mirrored = o.mirrored;
}

::testing::AssertionResult sameRaster(const Raster& actual, const Raster& expected) {
    int differing = 0, first = -1;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            if (first < 0)
                first = static_cast<int>(i);
            ++differing;
        }
    }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " pixels differ, the first at (" << first % screenWidth << ", "
           << first / screenWidth << "): " << int(actual[first]) << " instead of "
           << int(expected[first]);
}

class LiteralRedraw : public ::testing::TestWithParam<std::tuple<int, int>> {
  protected:
    ReferenceData data = loadReferenceData();
    test::ChartState state = chartState();
    KeyQueue keys;
    Console console{keys};
    Console expected{keys};
    void SetUp() override {
        const Geometry& g = geometries[std::get<0>(GetParam())];
        state.view.planet = planetSeenAt(g.longitude, g.latitude, g.poleAngle);
        orient(state, std::get<1>(GetParam()));
    }
};

// Scales from far below the default up to 2^16 times it, whole powers and others (a true field of
// an eyepiece gives any value).
TEST_P(LiteralRedraw, SamePixelsAsTheLoopsAsWritten) {
    for (double factor : {1e-310 / 0.18, 1e-3, 0.55, 1.0, 1.37, 3.0, 8.0, 17.8, 26.0, 32.0, 281.5,
                          2048.0, 8192.0, 65536.0}) {
        state.view.scale = state.defaultScale * factor;
        drawChart(console, state.view, data);
        test::drawChartLiterally(expected, state, data);
        EXPECT_TRUE(sameRaster(console.raster(), expected.raster())) << "scale x " << factor;
    }
}

std::string geometryName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    return std::string(geometries[std::get<0>(info.param)].name) +
           orientations[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(Geometries, LiteralRedraw,
                         ::testing::Combine(::testing::Range(0, 6), ::testing::Range(0, 5)),
                         geometryName);

// Beyond 2^16 the literal loops take too long (and from about 2^50 on never end), so the
// reference runs them only inside windows around the places that can be seen and carries their
// running sums between the windows; outside the windows every point lies thousands of pixels
// off the screen. Where a loop's sum stops growing it draws that segment once and ends.
struct HighZoomCase {
    const char* name;
    double longitude, poleAngle;
    double minorAxisPixels;  // the ring's half width across its line, 0 for edge-on
};

constexpr HighZoomCase highZoomCases[] = {
    {"EdgeOn", 2.0, 0.7, 0},
    {"EdgeOnFromTheStart", 0.0, 5.5, 0},  // the ring passes the centre at t = 0
    {"EdgeOnNearTheStart", 1e-4, 3.0, 0},
    {"NearlyEdgeOn", 0.4, 4.0, 20},
    {"NearlyEdgeOnSteep", 2.5, 1.5707963, 60},
};

class HighZoomRedraw : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(HighZoomRedraw, WhatTheLoopsWouldHaveDrawn) {
    const HighZoomCase& c = highZoomCases[std::get<0>(GetParam())];
    const ReferenceData data = loadReferenceData();
    test::ChartState state = chartState();
    orient(state, std::get<1>(GetParam()));
    KeyQueue keys;
    Console console{keys}, expected{keys};
    for (int exponent : {17, 20, 26, 30, 36, 40, 44, 48, 50, 52, 56, 60, 80, 200, 500}) {
        state.view.scale = std::ldexp(state.defaultScale, exponent);
        const double ringPixels = state.view.ringRadius * state.view.scale;
        state.view.planet =
            planetSeenAt(c.longitude, std::asin(c.minorAxisPixels / ringPixels), c.poleAngle);
        // The ring comes near the centre only where its sky coordinate across the line of
        // nodes is zero: at t = longitude + k pi.
        const double halfWidth = 3000 / ringPixels;
        test::Windows ring;
        for (int k = -1; k <= 2; ++k) {
            const double t = c.longitude + k * std::numbers::pi;
            ring.emplace_back(t - halfWidth, t + halfWidth);
        }
        const test::Windows disc = {{-3000 / state.view.scale, 3000 / state.view.scale}};
        drawChart(console, state.view, data);
        test::drawChartLiterally(expected, state, data, ring, disc);
        EXPECT_TRUE(sameRaster(console.raster(), expected.raster())) << "scale x 2^" << exponent;
    }
}

std::string highZoomName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    return std::string(highZoomCases[std::get<0>(info.param)].name) +
           orientations[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(Rings, HighZoomRedraw,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Range(0, 5)),
                         highZoomName);

// A ring that never comes near the screen at a high zoom: nothing of it is drawn, and the disc,
// far larger than the screen, covers every pixel outside the frame's (until, from about 2^50 on,
// its loop never leaves its first line, far below the screen, and draws nothing).
TEST(HighZoomRedraw, TiltedRingLeavesTheDiscAlone) {
    const ReferenceData data = loadReferenceData();
    test::ChartState state = chartState();
    state.view.planet = planetSeenAt(1.1, -0.35, 4.5);
    KeyQueue keys;
    Console console{keys}, expected{keys};
    for (int exponent : {17, 20, 30, 40, 49, 50, 60, 100, 1023}) {
        state.view.scale = std::ldexp(state.defaultScale, exponent);
        drawChart(console, state.view, data);
        test::drawChartLiterally(expected, state, data, {{-10, -9}},
                                 {{-3000 / state.view.scale, 3000 / state.view.scale}});
        EXPECT_TRUE(sameRaster(console.raster(), expected.raster())) << "scale x 2^" << exponent;
        const int disc = exponent <= 49 ? 7 : 0;
        for (int y = 0; y < screenHeight; y += 7)
            for (int x = 0; x < 191; x += 5)
                ASSERT_EQ(console.raster()[y * screenWidth + x], disc)
                    << x << "," << y << " at 2^" << exponent;
    }
    state.view.scale = std::numeric_limits<double>::max();
    drawChart(console, state.view, data);
    test::drawChartLiterally(expected, state, data, {{-10, -9}}, {{-1e-300, 1e-300}});
    EXPECT_TRUE(sameRaster(console.raster(), expected.raster()));
}

// Exactly edge-on at a sub-Earth longitude of exactly 0 and beyond 2^540 times the default, the
// points near t = 0 underflow onto the centre (the squares of the polar form vanish) for longer
// than any loop can run; the outline draws the centre pixel and stops, and the redraw ends.
TEST(HighZoomRedraw, UnderflowOntoTheCentreEnds) {
    const ReferenceData data = loadReferenceData();
    test::ChartState state = chartState();
    state.view.planet = planetSeenAt(0.0, 0.0, 5.5);
    KeyQueue keys;
    Console console{keys}, frameOnly{keys};
    test::literalFrame(frameOnly, state, data);
    frameOnly.setPixel(416, 240, 15);
    for (int exponent : {600, 1000, 1023}) {
        state.view.scale = std::ldexp(state.defaultScale, exponent);
        drawChart(console, state.view, data);
        EXPECT_TRUE(sameRaster(console.raster(), frameOnly.raster())) << "scale x 2^" << exponent;
    }
}

}  // namespace
}  // namespace uf
