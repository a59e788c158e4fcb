// The satellites' labels: where a label goes, the edge labels of satellites off the chart, the
// compass, the night colours, and a long animation in which no label ever covers anything and
// nothing is left behind.
#include "chart/labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "chart/chart.h"
#include "chart/chart_colours.h"
#include "chart/markers.h"
#include "chart/star_marks.h"
#include "chart_test_state.h"
#include "console/label_font.h"
#include "console/palette.h"
#include "doubles/key_queue.h"

namespace uf {
namespace {

using test::chartState;
using test::planetSeenAt;

// Free everywhere but the pixels listed.
PixelFree freeBut(std::set<std::pair<int, int>> taken) {
    return [taken = std::move(taken)](int x, int y) { return taken.count({x, y}) == 0; };
}

TEST(PlaceLabel, TheSideAwayFromThePlanetFirstThenTheNextByAngle) {
    const struct {
        double awayX, awayY;
        std::set<std::pair<int, int>> taken;
        PixelBox expected;
    } cases[] = {
        // Right of the planet: to the right, two pixels clear of the marker at (100, 100).
        {10, 0, {}, {102, 98, 105, 103}},
        // Above it (screen y down): above.
        {0, -10, {}, {99, 93, 102, 98}},
        // Lower left: the lower left corner.
        {-10, 10, {}, {95, 102, 98, 107}},
        // Right taken at every gap: the upper right (45 degrees from right comes before the
        // lower right, by the order of the sides).
        {10, 0, {{104, 100}, {105, 100}, {106, 100}, {107, 100}, {108, 100}}, {102, 93, 105, 98}},
        // A pixel one short of the box at gap 2 (its margin): gap 3.
        {10, 0, {{101, 100}}, {103, 98, 106, 103}},
        // On the planet's centre: the right side first.
        {0, 0, {}, {102, 98, 105, 103}},
    };
    for (const auto& c : cases) {
        const std::optional<PixelBox> box =
            placeLabel(100, 100, c.awayX, c.awayY, 4, 6, freeBut(c.taken));
        ASSERT_TRUE(box) << c.awayX << "," << c.awayY;
        EXPECT_EQ(box->left, c.expected.left) << c.awayX << "," << c.awayY;
        EXPECT_EQ(box->top, c.expected.top) << c.awayX << "," << c.awayY;
        EXPECT_EQ(box->right, c.expected.right);
        EXPECT_EQ(box->bottom, c.expected.bottom);
    }
}

TEST(PlaceLabel, LeftOutWhereNoSideIsFreeWithinAFewPixels) {
    // A ring of taken pixels 3 pixels around the marker: every box at every gap touches it.
    std::set<std::pair<int, int>> taken;
    for (int d = -3; d <= 3; ++d) {
        taken.insert({100 + d, 97});
        taken.insert({100 + d, 103});
        taken.insert({97, 100 + d});
        taken.insert({103, 100 + d});
    }
    EXPECT_FALSE(placeLabel(100, 100, 1, 0, 4, 6, freeBut(taken)));
    // Nothing free at all.
    EXPECT_FALSE(placeLabel(100, 100, 1, 0, 4, 6, [](int, int) { return false; }));
}

TEST(PlaceEdgeLabel, JustInsideTheFrameTheWayTheSatelliteLies) {
    ChartFrame frame{191, 639, 80, 400, 416.0, 240.0, 1.0};
    const PixelFree all = [](int, int) { return true; };
    // Far to the right: against the right edge, on the centre's row.
    std::optional<PixelBox> box = placeEdgeLabel(frame, 1000, 0, 11, 6, all);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->right, 639 - 3);
    EXPECT_LE(std::abs((box->top + box->bottom) / 2 - 240), 1);
    // Far up and left at 45 degrees: the top edge meets the line first (the box is wider than
    // high), somewhere left of the centre.
    box = placeEdgeLabel(frame, -1000, -1000, 11, 6, all);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->top, 80 + 3);
    EXPECT_LT(box->right, 416);
    // Taken where it would go: slid along the edge.
    std::set<std::pair<int, int>> taken;
    for (int y = 234; y <= 246; ++y)
        taken.insert({630, y});
    box = placeEdgeLabel(frame, 1000, 0, 11, 6, freeBut(taken));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->right, 639 - 3);
    EXPECT_TRUE(box->bottom < 233 || box->top > 247) << box->top;
    // No direction, or one that is not a number: nothing.
    EXPECT_FALSE(placeEdgeLabel(frame, 0, 0, 11, 6, all));
    EXPECT_FALSE(placeEdgeLabel(frame, NAN, 1, 11, 6, all));
}

struct LabelFixture : ::testing::Test {
    ReferenceData data = loadReferenceData();
    test::ChartState state = chartState();
    KeyQueue keys;
    Console console{keys};
    KeyQueue cleanKeys;
    Console clean{cleanKeys};  // the same chart without markers, stars or labels
    ChartView& view = state.view;
    LabelFixture() {
        view.planet = planetSeenAt(1.1, -0.35, 4.5);
        view.scale = state.defaultScale * 4;
        view.labelsShown = true;
        for (ChartOffset& satellite : view.satellites)
            satellite = ChartOffset{1, 100, 100};
        redraw();
    }
    void redraw() {
        drawChart(console, view, data);
        drawChart(clean, view, data);
        if (view.gridShown == 1) {
            drawGridLines(console, view, data);
            drawGridLines(clean, view, data);
        }
        resetSatellitePlots(view);
    }
    double pixelsPerRadius() const { return view.scale * view.uranusSemiDiameter; }
    ChartOffset satelliteAt(double dx, double dy, double depth = 1) const {
        return ChartOffset{depth, dx / pixelsPerRadius(), -dy / pixelsPerRadius()};
    }
    StarPlot starAt(double dx, double dy, double magnitude) const {
        StarPlot star;
        star.x = dx / pixelsPerRadius();
        star.y = -dy / pixelsPerRadius();
        star.magnitude = magnitude;
        return star;
    }
    // One pass as the animation runs it, and the key step's hand-over.
    void pass() {
        eraseLabels(console, view);
        if (view.starsShown)
            plotStarsAndSatellites(console, view, data);
        else
            plotSatellites(console, view, data);
        drawLabels(console, view, data);
        handOverSatellitePlots(view);
    }
    int at(int x, int y) const { return console.getPixel(x, y); }
    bool inBox(int x, int y) const {
        return x >= view.frame.left && x <= view.frame.right && y >= view.frame.top &&
               y <= view.frame.bottom;
    }
};

TEST_F(LabelFixture, EachSatelliteNamedBesideItsMarkerInItsColour) {
    for (int i = 0; i < satelliteCount; ++i)
        view.satellites[i] = satelliteAt(60 + 30 * i, -100 + 50 * i);
    view.satellites[0] = satelliteAt(150, 5);  // straight right of the planet
    pass();
    for (int i = 0; i < satelliteCount; ++i) {
        const int mx = view.plots[i].currentX;
        const int my = view.plots[i].currentY;
        int near = 0;
        for (const OverlayPixel& p : view.overlay) {
            if (std::abs(p.x - mx) <= 4 + labelFontWidth &&
                std::abs(p.y - my) <= 4 + labelFontHeight)
                near += p.colour == data.satellites[i].colour;
            EXPECT_NE(std::pair(int(p.x), int(p.y)), std::pair(mx, my));
        }
        EXPECT_GT(near, 5) << data.satellites[i].name;
    }
    // The letters are the initials: the A of Ariel right of its marker (away from the planet).
    const PixelBox ink = glyphInk('A');
    const int left = view.plots[0].currentX + 2;
    const int top = view.plots[0].currentY - (ink.bottom - ink.top) / 2;
    for (int r = ink.top; r <= ink.bottom; ++r)
        for (int c = ink.left; c <= ink.right; ++c)
            EXPECT_EQ(at(left + c - ink.left, top + r - ink.top) != 0,
                      (labelFont['A'][r] & (0x80 >> c)) != 0);
}

TEST_F(LabelFixture, OffTheChartNamedAtTheEdgeWithAnArrowAndBehindTheDiscNotAtAll) {
    view.satellites[0] = satelliteAt(900, 0);       // far right
    view.satellites[1] = satelliteAt(0, -900);      // far up (screen y down)
    view.satellites[2] = satelliteAt(2, 1, -1);     // behind the disc
    view.satellites[3] = satelliteAt(100, 100, 1);  // an ordinary one
    view.satellites[4] = ChartOffset{1, NAN, NAN};  // not a number: nothing at all
    pass();
    int right = 0, top = 0, hidden = 0;
    for (const OverlayPixel& p : view.overlay) {
        right += p.colour == data.satellites[0].colour && p.x > view.frame.right - 20;
        top += p.colour == data.satellites[1].colour && p.y < view.frame.top + 20;
        hidden += p.colour == data.satellites[2].colour;
    }
    EXPECT_GT(right, 10);  // the A and its arrow
    EXPECT_GT(top, 10);
    EXPECT_EQ(hidden, 0);
}

TEST_F(LabelFixture, TheCompassPointsNorthAndEastAsTheChartIsTurned) {
    // Mean direction of the compass's pixels of each letter's arrow, from the corner's origin.
    const auto compassPixels = [&] {
        int n = 0;
        for (const OverlayPixel& p : view.overlay)
            n += p.colour == compassColourOf(view);
        return n;
    };
    pass();
    EXPECT_EQ(compassPixels(), 0);  // north up, not mirrored: no compass
    const struct {
        double rotation;
        std::int16_t southUp, mirrored;
        int northX, northY, eastX, eastY;  // expected directions on the screen (y down)
    } cases[] = {
        {90, 0, 0, 1, 0, 0, -1},  // east up: north to the right
        {0, 1, 0, 0, 1, 1, 0},    // south up: north down, east right
        {0, 0, 1, 0, -1, 1, 0},   // mirrored: north up, east right
        {270, 0, 1, 1, 0, 0, 1},  // west up, mirrored: north right, east down
    };
    for (const auto& c : cases) {
        view.rotation = c.rotation;
        view.southUp = c.southUp;
        view.mirrored = c.mirrored;
        redraw();
        pass();
        EXPECT_GT(compassPixels(), 20) << c.rotation;
        const double ox = view.frame.left + 24;
        const double oy = view.frame.bottom - 24;
        // The far end of each arrow: the tip pixel lies 11 pixels out along its direction.
        for (const auto& [dx, dy] : {std::pair{c.northX, c.northY}, std::pair{c.eastX, c.eastY}})
            EXPECT_EQ(at(static_cast<int>(ox + 11 * dx), static_cast<int>(oy + 11 * dy)),
                      compassColourOf(view))
                << c.rotation << " " << dx << "," << dy;
    }
}

TEST_F(LabelFixture, AtNightEverySatelliteIsTheBrightestRedAndTheFrameAndRingDimmer) {
    view.nightColours = true;
    redraw();
    drawLegend(console, view, data);
    for (int i = 0; i < satelliteCount; ++i)
        view.satellites[i] = satelliteAt(60 + 30 * i, -100 + 50 * i);
    view.trailsOn = 1;
    pass();
    for (int i = 0; i < satelliteCount; ++i)
        view.satellites[i] = satelliteAt(62 + 30 * i, -98 + 50 * i);
    pass();
    EXPECT_EQ(nightPalette[nightSatelliteColour].red, 255);
    for (int i = 0; i < satelliteCount; ++i)
        EXPECT_EQ(at(view.plots[i].previousX, view.plots[i].previousY), nightSatelliteColour);
    for (const OverlayPixel& p : view.overlay)
        EXPECT_EQ(p.colour, nightSatelliteColour);
    // The legend's samples.
    int legend = 0;
    for (int y = 32; y < 64; ++y)
        for (int x = 0; x < screenWidth; ++x)
            legend += at(x, y) == nightSatelliteColour;
    EXPECT_GE(legend, 5 * 4);
    // Frame and ring: dimmer reds than the satellites, and no pixel of the day's ring colour.
    EXPECT_EQ(at(view.frame.left, view.frame.top), nightFrameColour);
    EXPECT_LT(nightPalette[nightFrameColour].red, nightPalette[nightRingColour].red);
    EXPECT_LT(nightPalette[nightRingColour].red, 255);
    int ring = 0;
    for (int i = 0; i < screenWidth * screenHeight; ++i)
        ring += clean.raster()[i] == nightRingColour;
    EXPECT_GT(ring, 100);
}

// 2000 passes with the satellites circling through each other, the disc, the ring and the stars,
// zoomed in and out, trails on now and then, the grid shown for a while, turned and mirrored.
// After every pass: each label pixel lies on the clean chart's background, on no marker and no
// star's cross, and on no other label's pixel; and every pixel of the box is the clean chart's, a
// current marker's, a cross's or a label's (or a trail's dot while trails have been on).
TEST_F(LabelFixture, ALongAnimationNeverCoversAnythingAndLeavesNothingBehind) {
    std::vector<StarPlot> field;
    for (int k = 0; k < 30; ++k)
        field.push_back(starAt(-200 + 14 * (k % 9), -150 + 11 * k, 7 + (k % 8)));
    bool trailsSinceRedraw = false;
    int labelled = 0, edgeLabelled = 0, compassShown = 0;
    std::set<std::pair<int, int>> trail;  // every marker since the last redraw
    for (int n = 0; n < 2000; ++n) {
        if (n % 250 == 0) {
            // A change of view: zoom in or out, the turn, the mirror, the grid.
            const int phase = n / 250;
            view.scale = state.defaultScale * (phase % 3 == 0 ? 1 : phase % 3 == 1 ? 4 : 16);
            view.rotation = phase % 4 == 1 ? 37 : phase % 4 == 3 ? 200 : 0;
            view.mirrored = phase % 2;
            view.southUp = phase == 4 ? 1 : 0;
            view.gridShown = phase == 6 ? 1 : 0;
            view.starsShown = phase != 2;
            redraw();
            trailsSinceRedraw = false;
            trail.clear();
        }
        view.stars = field;
        for (StarPlot& star : view.stars)
            star.x += (n % 250) / pixelsPerRadius();
        for (int i = 0; i < satelliteCount; ++i) {
            const double a = 0.03 * n * (i + 1) + i;
            // Orbits that grow with the zoom: close to the disc zoomed out, off the chart in.
            const double r = (25 + 22 * i) * (1 + 0.4 * std::sin(0.01 * n)) * view.scale /
                             (4 * state.defaultScale);
            view.satellites[i] = satelliteAt(r * std::cos(a), 0.6 * r * std::sin(a), std::sin(a));
        }
        if (n % 97 == 0)
            view.satellites[4] = view.satellites[3];  // two markers on one pixel
        view.trailsOn = (n % 250 >= 120 && n % 250 < 135) ? 1 : 0;
        trailsSinceRedraw = trailsSinceRedraw || view.trailsOn == 1;
        pass();

        std::set<std::pair<int, int>> markers, crosses, labels;
        for (const SatellitePlot& plot : view.plots) {
            markers.insert({plot.previousX, plot.previousY});  // handed over: this pass's
            trail.insert({plot.previousX, plot.previousY});
        }
        for (const StarMark& mark : view.starsShown ? view.starMarks : std::vector<StarMark>{})
            for (int k = -mark.arm; k <= mark.arm; ++k) {
                crosses.insert({mark.x + k, mark.y});
                crosses.insert({mark.x, mark.y + k});
            }
        bool edge = false, compass = false;
        for (const OverlayPixel& p : view.overlay) {
            edge = edge || p.x > view.frame.right - 6 || p.x < view.frame.left + 6 ||
                   p.y > view.frame.bottom - 6 || p.y < view.frame.top + 6;
            compass = compass || p.colour == compassColourOf(view);
        }
        labelled += !view.overlay.empty();
        edgeLabelled += edge;
        compassShown += compass;
        for (const OverlayPixel& p : view.overlay) {
            const std::pair<int, int> xy{p.x, p.y};
            ASSERT_TRUE(inBox(p.x, p.y)) << n;
            ASSERT_EQ(clean.getPixel(p.x, p.y), 0) << "pass " << n << " " << p.x << "," << p.y;
            ASSERT_EQ(markers.count(xy), 0u) << "pass " << n << " " << p.x << "," << p.y;
            ASSERT_EQ(crosses.count(xy), 0u) << "pass " << n << " " << p.x << "," << p.y;
            ASSERT_TRUE(labels.insert(xy).second) << "pass " << n << " " << p.x << "," << p.y;
        }
        for (int y = view.frame.top; y <= view.frame.bottom; ++y)
            for (int x = view.frame.left; x <= view.frame.right; ++x) {
                const int colour = at(x, y);
                if (colour == clean.getPixel(x, y))
                    continue;
                const std::pair<int, int> xy{x, y};
                const bool known =
                    markers.count(xy) != 0 || (crosses.count(xy) != 0 && colour == starColour) ||
                    labels.count(xy) != 0 || (trailsSinceRedraw && trail.count(xy) != 0);
                ASSERT_TRUE(known)
                    << "pass " << n << " pixel " << x << "," << y << " colour " << colour;
            }
    }
    // Labels on nearly every pass; the edge labels and the compass had their turns.
    EXPECT_GT(labelled, 1900);
    EXPECT_GT(edgeLabelled, 200);
    EXPECT_GT(compassShown, 1000);
}

}  // namespace
}  // namespace uf
