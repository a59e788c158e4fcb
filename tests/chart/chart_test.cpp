// The fixed picture: the disc's lines, the ring's shape and drawing order, the frame, its ticks
// and the grid, and the charts of scales that show nothing.
#include "chart/chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "chart/chart_disc.h"
#include "chart_literal.h"
#include "chart_test_state.h"
#include "doubles/key_queue.h"
#include "geometry/angles.h"

namespace uf {
namespace {

using test::chartState;
using test::planetSeenAt;

int pixel(const Console& console, int x, int y) {
    return console.raster()[y * screenWidth + x];
}

// Number of pixels of a colour on the screen.
int countColour(const Console& console, int colour) {
    int n = 0;
    for (std::uint8_t p : console.raster())
        n += p == colour;
    return n;
}

struct ChartFixture : ::testing::Test {
    ReferenceData data = loadReferenceData();
    test::ChartState state = chartState();
    KeyQueue keys;
    Console console{keys};
    ChartFixture() { state.view.planet = planetSeenAt(1.1, -0.35, 4.5); }
};

TEST_F(ChartFixture, DiscOfTheDefaultScaleHasTwentyOneLinesFromRow246To234) {
    std::vector<DiscLine> lines;
    forEachDiscLine(state.view, [&](const DiscLine& line) { lines.push_back(line); });
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines.front().row, 246);
    EXPECT_EQ(lines.back().row, 234);
    // The widest lines run from 410 to 422, one of them on the centre row 240.
    int widest = 0;
    for (const DiscLine& line : lines)
        widest = std::max(widest, line.x2 - line.x1);
    EXPECT_EQ(widest, 12);
    bool centreRow = false;
    for (const DiscLine& line : lines) {
        if (line.x2 - line.x1 == widest) {
            EXPECT_EQ(line.x1, 410);
            EXPECT_EQ(line.x2, 422);
        }
        centreRow = centreRow || (line.row == 240 && line.x1 == 410 && line.x2 == 422);
    }
    EXPECT_TRUE(centreRow);
    // Every row in between is covered, and the disc is the same in the picture.
    drawChart(console, state.view, data);
    for (int row = 234; row <= 246; ++row)
        EXPECT_EQ(pixel(console, 416, row), 7) << row;
    EXPECT_EQ(pixel(console, 416, 233), 0);
    EXPECT_EQ(pixel(console, 416, 247), 0);
}

TEST_F(ChartFixture, FrameLinesAndTickDots) {
    drawChart(console, state.view, data);
    // The four edges, corners included.
    for (int x = 191; x <= 639; ++x) {
        EXPECT_EQ(pixel(console, x, 80), 8) << x;
        EXPECT_EQ(pixel(console, x, 400), 8) << x;
    }
    for (int y = 80; y <= 400; ++y) {
        EXPECT_EQ(pixel(console, 191, y), 8) << y;
        EXPECT_EQ(pixel(console, 639, y), 8) << y;
    }
    // Ticks at x = 216 ... 616 on rows 81 and 399, at y = 90 ... 390 on columns 192 and 638.
    for (int x = 216; x <= 616; x += 50) {
        EXPECT_EQ(pixel(console, x, 81), 8) << x;
        EXPECT_EQ(pixel(console, x, 399), 8) << x;
        EXPECT_EQ(pixel(console, x + 1, 81), 0) << x;
        EXPECT_EQ(pixel(console, x, 82), 0) << x;
    }
    for (int y = 90; y <= 390; y += 50) {
        EXPECT_EQ(pixel(console, 192, y), 8) << y;
        EXPECT_EQ(pixel(console, 638, y), 8) << y;
        EXPECT_EQ(pixel(console, 193, y), 0) << y;
        EXPECT_EQ(pixel(console, 192, y + 1), 0) << y;
    }
    // Nothing else in the frame's colour: 2 x 449 + 2 x 321 - 4 edge pixels and 32 dots.
    EXPECT_EQ(countColour(console, 8), 1536 + 32);
    // Outside the box nothing at all.
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            if (y < 80 || y > 400 || x < 191) {
                ASSERT_EQ(pixel(console, x, y), 0) << x << "," << y;
            }
        }
    }
}

TEST_F(ChartFixture, GridLinesRunThroughTheTicksFromEdgeToEdge) {
    drawChart(console, state.view, data);
    state.view.gridShown = 1;
    drawGridLines(console, state.view, data);
    for (int x = 216; x <= 616; x += 50)
        for (int y = 80; y <= 400; ++y)
            ASSERT_EQ(pixel(console, x, y), 8) << x << "," << y;
    for (int y = 90; y <= 390; y += 50)
        for (int x = 191; x <= 639; ++x)
            ASSERT_EQ(pixel(console, x, y), 8) << x << "," << y;
    EXPECT_EQ(pixel(console, 416, 79), 0);
    EXPECT_EQ(pixel(console, 416, 401), 0);
    EXPECT_EQ(pixel(console, 190, 240), 0);

    // Alone on an empty screen: 9 x 321 + 7 x 449 pixels less the 63 crossings.
    console.clearScreen();
    drawGridLines(console, state.view, data);
    EXPECT_EQ(countColour(console, 8), 9 * 321 + 7 * 449 - 63);
}

TEST_F(ChartFixture, RedrawClearsWhateverWasOnTheScreen) {
    drawChart(console, state.view, data);
    const Raster clean = console.raster();
    console.locate(3, 1);
    console.writeText("Titania  ( ) MAG=  6.02", false);
    drawGridLines(console, state.view, data);
    console.setPixel(5, 470, 14);
    drawChart(console, state.view, data);
    EXPECT_TRUE(console.raster() == clean);
}

// Pixels of the ring colour, as offsets from the centre (416, 240) with y up.
std::vector<std::pair<int, int>> ringPixels(const Console& console) {
    std::vector<std::pair<int, int>> pixels;
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x)
            if (pixel(console, x, y) == 15)
                pixels.emplace_back(x - 416, 240 - y);
    return pixels;
}

TEST_F(ChartFixture, RingSeenPoleOnIsACircleOfTheRingRadius) {
    state.view.scale = state.defaultScale * 8;
    const double radius = 70.0829 * state.view.scale;  // about 100.9 pixels
    for (double latitude : {chartPi / 2, -chartPi / 2}) {
        state.view.planet = planetSeenAt(0.7, latitude, 2.0);
        drawChart(console, state.view, data);
        const auto pixels = ringPixels(console);
        ASSERT_GT(pixels.size(), 500u);
        int right = 0, top = 0;
        for (auto [x, y] : pixels) {
            EXPECT_NEAR(std::hypot(x, y), radius, 1.3) << x << "," << y;
            right = std::max(right, x);
            top = std::max(top, y);
        }
        EXPECT_EQ(right, 101);
        EXPECT_EQ(top, 101);
    }
}

TEST_F(ChartFixture, RingSeenEdgeOnIsASegmentAtThePoleAngle) {
    state.view.scale = state.defaultScale * 8;
    const double poleAngle = 0.5;
    state.view.planet = planetSeenAt(2.0, 0.0, poleAngle);
    drawChart(console, state.view, data);
    double farthest = 0;
    for (auto [x, y] : ringPixels(console)) {
        // Distance from the line through the centre at poleAngle from the right toward the top.
        EXPECT_LE(std::fabs(-x * std::sin(poleAngle) + y * std::cos(poleAngle)), 1.0)
            << x << "," << y;
        farthest = std::max(farthest, std::fabs(x * std::cos(poleAngle) + y * std::sin(poleAngle)));
    }
    EXPECT_NEAR(farthest, 70.0829 * state.view.scale, 1.0);
}

TEST_F(ChartFixture, SouthUpTurnsTheRingByHalfATurnAndLeavesTheDisc) {
    state.view.scale = state.defaultScale * 8;
    drawChart(console, state.view, data);
    const Raster north = console.raster();
    state.view.southUp = 1;
    drawChart(console, state.view, data);
    const Raster south = console.raster();
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            const int i = y * screenWidth + x;
            if (south[i] != 15)
                continue;
            // Turned about (416, 240): a ring pixel of the north-up chart lies within a pixel.
            const int tx = 832 - x, ty = 480 - y;
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near = near || north[(ty + dy) * screenWidth + (tx + dx)] == 15;
            ASSERT_TRUE(near) << x << "," << y;
        }
    }
    Console disc{keys}, discSouth{keys};
    test::literalDisc(disc, state, {});
    state.view.southUp = 0;
    test::literalDisc(discSouth, state, {});
    EXPECT_TRUE(disc.raster() == discSouth.raster());
}

TEST_F(ChartFixture, BackHalfIsHiddenByTheDiscAndFrontHalfCrossesIt) {
    state.view.scale = state.defaultScale * 8;
    Console back{keys}, disc{keys}, front{keys};
    test::literalRingHalf(back, state, 0, chartPi, {});
    test::literalDisc(disc, state, {});
    test::literalRingHalf(front, state, chartPi, 2 * chartPi, {});
    drawChart(console, state.view, data);
    int hidden = 0, crossing = 0;
    for (std::size_t i = 0; i < console.raster().size(); ++i) {
        if (front.raster()[i] == 15) {
            EXPECT_EQ(console.raster()[i], 15) << i;
            crossing += disc.raster()[i] == 7;
        } else if (disc.raster()[i] == 7) {
            EXPECT_EQ(console.raster()[i], 7) << i;
            hidden += back.raster()[i] == 15;
        }
    }
    EXPECT_GT(hidden, 20);    // the back half runs behind the disc
    EXPECT_GT(crossing, 20);  // the front half shows across it
}

// Only the frame's pixels, plus the given ones.
void expectFrameOnly(const Console& console, const ReferenceData& data,
                     const test::ChartState& state, std::vector<std::pair<int, int>> extra = {}) {
    KeyQueue keys;
    Console expected{keys};
    test::literalFrame(expected, state, data);
    for (auto [x, y] : extra)
        expected.setPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 7);
    EXPECT_TRUE(console.raster() == expected.raster());
}

TEST_F(ChartFixture, NegativeScaleDrawsNeitherDiscNorRing) {
    for (double scale :
         {-state.defaultScale, -1e-300, -std::numeric_limits<double>::infinity(), -0.0}) {
        state.view.scale = scale;
        drawChart(console, state.view, data);
        expectFrameOnly(console, data, state);
    }
}

TEST_F(ChartFixture, ZeroOrNonFiniteScaleDrawsAChartThatShowsNothingWrong) {
    // No scale: nothing of the planet.
    for (double scale : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        state.view.scale = scale;
        drawChart(console, state.view, data);
        expectFrameOnly(console, data, state);
    }
    // A scale of zero, or one too small to form a step: the planet shrinks to its centre pixel.
    for (double scale : {0.0, 5e-324}) {
        state.view.scale = scale;
        drawChart(console, state.view, data);
        expectFrameOnly(console, data, state, {{416, 240}});
    }
}

}  // namespace
}  // namespace uf
