// Field stars on the chart: their crosses, what they never cover, and a background left clean by
// a long animation with stars and satellites crossing each other.
#include "chart/star_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chart/chart.h"
#include "chart/markers.h"
#include "chart_test_state.h"
#include "console/screen_text.h"
#include "doubles/key_queue.h"

namespace uf {
namespace {

using test::chartState;
using test::planetSeenAt;

struct StarFixture : ::testing::Test {
    ReferenceData data = loadReferenceData();
    test::ChartState state = chartState();
    KeyQueue keys;
    Console console{keys};
    ChartView& view = state.view;
    StarFixture() {
        view.planet = planetSeenAt(1.1, -0.35, 4.5);
        view.scale = state.defaultScale * 8;  // the disc is some 100 pixels across
        view.starsShown = true;
        for (ChartOffset& satellite : view.satellites)
            satellite = ChartOffset{1, 100, 100};  // off the chart
        drawChart(console, view, data);
    }
    double pixelsPerRadius() const { return view.scale * view.uranusSemiDiameter; }
    // A star dx pixels right of and dy pixels below the planet's centre.
    StarPlot starAt(double dx, double dy, double magnitude) const {
        StarPlot star;
        star.x = dx / pixelsPerRadius();
        star.y = -dy / pixelsPerRadius();
        star.magnitude = magnitude;
        return star;
    }
    ChartOffset satelliteAt(double dx, double dy) const {
        return ChartOffset{1, dx / pixelsPerRadius(), -dy / pixelsPerRadius()};
    }
    // One pass and the hand-over of the markers that the key step does.
    void pass() {
        plotStarsAndSatellites(console, view, data);
        handOverSatellitePlots(view);
    }
    int at(int x, int y) const { return console.getPixel(x, y); }
};

TEST_F(StarFixture, BrighterStarsHaveLongerArmsAndTheCentreIsLeftFree) {
    view.stars = {starAt(-150, -100, 8.9), starAt(-150, 0, 11.9), starAt(-150, 100, 12.0),
                  starAt(150, 100, 17.0), starAt(150, -100, 17.01)};
    pass();
    const struct {
        int x, y, arm;
    } crosses[] = {{266, 140, 3}, {266, 240, 2}, {266, 340, 1}, {566, 340, 1}};
    for (const auto& c : crosses) {
        EXPECT_EQ(at(c.x, c.y), 0) << c.x << "," << c.y;
        for (int k = 1; k <= 4; ++k) {
            const int colour = k <= c.arm ? starColour : 0;
            EXPECT_EQ(at(c.x + k, c.y), colour) << c.x << "," << c.y << " arm " << k;
            EXPECT_EQ(at(c.x - k, c.y), colour);
            EXPECT_EQ(at(c.x, c.y + k), colour);
            EXPECT_EQ(at(c.x, c.y - k), colour);
            EXPECT_EQ(at(c.x + k, c.y + k), 0);
        }
    }
    // Fainter than the limit of 17: not drawn, not counted.
    EXPECT_EQ(at(567, 140), 0);
    EXPECT_TRUE(view.stars[3].drawn);
    EXPECT_FALSE(view.stars[4].drawn);
    EXPECT_EQ(view.stars[0].pixelX, 266);
    EXPECT_EQ(view.stars[0].pixelY, 140);
}

TEST_F(StarFixture, AStarNeverCoversTheDiscRingFrameOrGridAndHidesBehindTheDisc) {
    drawGridLines(console, view, data);
    const Raster before = console.raster();
    // Behind the disc, one pixel inside its edge: nothing at all, although the arms would reach
    // beyond the edge. Then a bright star whose arms cross the disc's edge, one on a grid
    // crossing, one next to the frame's tick dots, one on the ring.
    const double r = pixelsPerRadius();
    view.stars = {starAt(r - 1, 0, 5), starAt(-r - 2, 0, 5), starAt(-50, -50, 5),
                  starAt(191 + 2 - 416, 90 - 240, 5)};
    // A pixel of the ring's outline.
    int ring = 0;
    for (int i = 0; i < screenWidth * screenHeight && ring == 0; ++i)
        if (before[i] == view.ringColour)
            ring = i;
    ASSERT_NE(ring, 0);
    view.stars.push_back(starAt(ring % screenWidth - 416, ring / screenWidth - 240, 5));
    pass();
    EXPECT_FALSE(view.stars[0].drawn);
    EXPECT_TRUE(view.stars[1].drawn);
    for (int i = 1; i < screenWidth * screenHeight; ++i) {  // (0, 0): the parked markers
        if (console.raster()[i] != before[i]) {
            EXPECT_EQ(before[i], 0) << "pixel " << i % screenWidth << "," << i / screenWidth;
            EXPECT_EQ(console.raster()[i], starColour);
        }
    }
    // The star behind the disc left its neighbourhood outside the disc as it was.
    const int edge = 416 + static_cast<int>(std::lround(r - 1));
    for (int x = edge; x <= edge + 4; ++x)
        EXPECT_EQ(at(x, 240 - 3), before[(240 - 3) * screenWidth + x]);
}

TEST_F(StarFixture, TheMarkersStayOnTopAndLeaveTheStarWhole) {
    view.stars = {starAt(100, 0, 10)};
    view.satellites[0] = satelliteAt(101, 0);  // on the star's right arm
    view.satellites[1] = satelliteAt(100, 0);  // on the star's centre
    pass();
    EXPECT_EQ(at(517, 240), data.satellites[0].colour);
    EXPECT_EQ(at(516, 240), data.satellites[1].colour);
    EXPECT_EQ(at(518, 240), starColour);
    // The satellites move on; the star stays whole.
    view.satellites[0] = satelliteAt(110, 20);
    view.satellites[1] = satelliteAt(110, 30);
    pass();
    EXPECT_EQ(at(517, 240), starColour);
    EXPECT_EQ(at(516, 240), 0);
    EXPECT_EQ(at(518, 240), starColour);
}

TEST_F(StarFixture, AGridDrawnOverAStarStaysWhenTheStarMovesOn) {
    view.stars = {starAt(466 - 416 + 1, 20, 5)};  // the left arm crosses the grid column 466
    pass();
    drawGridLines(console, view, data);
    view.stars = {starAt(0, 120, 5)};
    pass();
    for (int y = view.frame.top; y <= view.frame.bottom; ++y) {
        if (at(466, y) != view.ringColour) {
            EXPECT_EQ(at(466, y), 8) << y;
        }
    }
    EXPECT_EQ(at(468, 260), 0);
    EXPECT_EQ(at(470, 260), 0);
}

TEST_F(StarFixture, ALongAnimationLeavesTheBackgroundClean) {
    drawGridLines(console, view, data);
    const Raster clean = console.raster();
    // Stars drifting across the whole chart, 3 pixels a pass (as the planet moves at a 1 h step
    // at this scale), past the disc, the ring, the grid and the frame; satellites circling
    // through them. Trails on for a while: the satellites' dots stay, the stars' never do.
    std::vector<StarPlot> field;
    for (int k = 0; k < 40; ++k)
        field.push_back(starAt(-260 + 13 * (k % 8), -180 + 9 * k, 6 + (k % 12)));
    for (int n = 0; n < 400; ++n) {
        view.stars = field;
        for (StarPlot& star : view.stars)
            star.x += 3 * n / pixelsPerRadius();
        for (int i = 0; i < satelliteCount; ++i) {
            const double a = 0.05 * n * (i + 1);
            view.satellites[i] =
                satelliteAt((30 + 25 * i) * std::cos(a), (20 + 30 * i) * std::sin(a));
        }
        view.trailsOn = (n >= 150 && n < 160) ? 1 : 0;
        pass();
        if (n == 159) {
            // The dots of the trails are the satellites' colours only.
            int starPixels = 0;
            for (int i = 0; i < screenWidth * screenHeight; ++i)
                starPixels += console.raster()[i] == starColour;
            int expected = 0;
            for (const StarMark& mark : view.starMarks)
                expected += 4 * mark.arm;
            EXPECT_LE(starPixels, expected);
        }
    }
    // Everything moves off: the stars leave the field, the satellites off the chart.
    view.stars.clear();
    for (ChartOffset& satellite : view.satellites)
        satellite = ChartOffset{1, 100, 100};
    pass();
    pass();
    // Wipe what trails on left (the satellites' own dots) by comparing only pixels the trails
    // never reached: every pixel is as on the clean chart or a satellite's colour.
    int leftovers = 0;
    for (int i = 1; i < screenWidth * screenHeight; ++i) {
        if (console.raster()[i] == clean[i])
            continue;
        bool satelliteColour = false;
        for (const SatelliteRecord& satellite : data.satellites)
            satelliteColour = satelliteColour || console.raster()[i] == satellite.colour;
        EXPECT_TRUE(satelliteColour) << "pixel " << i % screenWidth << "," << i / screenWidth
                                     << " colour " << int(console.raster()[i]);
        leftovers += !satelliteColour;
    }
    EXPECT_EQ(leftovers, 0);
}

TEST_F(StarFixture, ALongAnimationWithoutTrailsLeavesNothingAtAll) {
    const Raster clean = console.raster();
    for (int n = 0; n < 300; ++n) {
        view.stars = {starAt(-220 + 2 * n, -100 + n / 2.0, 7), starAt(200 - n, 30, 11),
                      starAt(-40 + n / 3.0, -150 + n, 15)};
        for (int i = 0; i < satelliteCount; ++i) {
            const double a = 0.04 * n * (i + 1);
            view.satellites[i] =
                satelliteAt((40 + 30 * i) * std::cos(a), (10 + 25 * i) * std::sin(a));
        }
        // Two satellites on one pixel now and then.
        if (n % 37 == 0)
            view.satellites[4] = view.satellites[3];
        pass();
    }
    view.stars.clear();
    for (ChartOffset& satellite : view.satellites)
        satellite = ChartOffset{1, 100, 100};
    pass();
    for (int i = 1; i < screenWidth * screenHeight; ++i)
        ASSERT_EQ(console.raster()[i], clean[i])
            << "pixel " << i % screenWidth << "," << i / screenWidth;
}

TEST_F(StarFixture, TheSidePanelCountsTheStarsShown) {
    view.stars = {starAt(100, 0, 10), starAt(0, 0, 10), starAt(-100, 0, 18)};
    view.starLimit = 15.5;
    pass();
    drawStarCount(console, view);
    EXPECT_EQ(screenRow(console.raster(), 24).substr(0, 22), "Stars shown: 1        ");
    EXPECT_EQ(screenRow(console.raster(), 25).substr(0, 22), "no stars near         ");
    // The same lines are not written again, unless they are forgotten (after a redraw).
    console.clearScreen();
    drawStarCount(console, view);
    EXPECT_EQ(screenRow(console.raster(), 24).substr(0, 22), std::string(22, ' '));
    forgetStarCount(view);
    drawStarCount(console, view);
    EXPECT_EQ(screenRow(console.raster(), 24).substr(0, 22), "Stars shown: 1        ");
    // The depth of the stars loaded near the planet, however far the limit asked for reaches.
    view.starsFaintestNear = 12.04;
    for (const double limit : {15.5, 1e308, -1.5e307, 12345678.0}) {
        view.starLimit = limit;
        forgetStarCount(view);
        drawStarCount(console, view);
        EXPECT_EQ(screenRow(console.raster(), 25).substr(0, 22), "to mag 12.0, built-in ") << limit;
    }
}

}  // namespace
}  // namespace uf
