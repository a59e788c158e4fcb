// The turned chart (--rotate): the satellite markers where the independent ephemeris puts them
// on a chart whose direction at the given position angle points up, mirrored or not; the ring
// turned with them; the unturned charts of rotations 0 and 180.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/chart.h"
#include "chart/markers.h"
#include "chart/orientation.h"
#include "chart_test_state.h"
#include "data/constants.h"
#include "doubles/key_queue.h"
#include "ephemeris/planet_geometry.h"
#include "ephemeris/satellite_fixture.h"
#include "ephemeris/satellite_theory.h"

namespace uf {
namespace {

using test::chartState;

// 2026 December 22, 21:00 UT, in Julian centuries from J2000.
constexpr double goldenCenturies = (2461397.375 - 2451545) / 36525;

// The pixel of an offset east and north of the planet's centre (arc seconds on the sky) on a
// chart turned so that position angle `up` (degrees from north through east) points up, and then
// mirrored left to right, at `pixelsPerArcSecond`, centred on (416, 240). On the chart that is
// not turned north is up and east is to the left.
struct ExpectedPixel {
    double column, row;
};
ExpectedPixel expectedPixel(double east, double north, double up, bool mirrored,
                            double pixelsPerArcSecond) {
    const double separation = std::hypot(east, north);
    const double positionAngle = std::atan2(east, north);  // rad, from north through east
    const double screenAngle = positionAngle - up * std::numbers::pi / 180;  // from up, to the left
    double right = -separation * std::sin(screenAngle);
    const double above = separation * std::cos(screenAngle);
    if (mirrored)
        right = -right;
    return {416 + right * pixelsPerArcSecond, 240 - above * pixelsPerArcSecond};
}

// The positions of the independent ephemeris put in as the satellites' offsets, as the chart
// takes them (north up: x is west, y north, in planet radii; with the half turn of a south-up
// chart both change sign); each marker must be on the pixel nearest to the position turned and
// mirrored by the formula above.
TEST(RotatedChart, MarkersWhereTheIndependentEphemerisPutsThem) {
    const ReferenceData data = loadReferenceData();
    const std::vector<test::FixtureRow> rows = test::readSatelliteFixture();
    ASSERT_EQ(rows.size(), 150u);
    int checked = 0;
    for (double rotation : {0.0, 30.0, 90.0, 180.0, 270.0, 333.0, -27.0, 753.0}) {
        for (std::int16_t southUp : {0, 1}) {
            for (std::int16_t mirrored : {0, 1}) {
                test::ChartState state = chartState();
                state.view.rotation = rotation;
                state.view.southUp = southUp;
                state.view.mirrored = mirrored;
                const double up = rotation + 180 * southUp;
                const double sign = chartHalfTurn(state.view) == 1 ? -1 : 1;
                for (std::size_t r = 0; r < rows.size(); r += satelliteCount) {
                    const double T = (rows[r].julianDay - 2451545) / 36525;
                    state.view.planet = computePlanetGeometry(data, T);
                    const double distance = state.view.planet.distance;
                    for (std::size_t k = r; k < r + satelliteCount; ++k) {
                        const int i = test::satelliteIndex(data, rows[k].satellite);
                        ASSERT_GE(i, 0);
                        state.view.satellites[i] =
                            ChartOffset{1, sign * -rows[k].east * distance / uranusSemiDiameter,
                                        sign * rows[k].north * distance / uranusSemiDiameter};
                    }
                    KeyQueue keys;
                    Console console{keys};
                    console.setGraphicsMode();
                    resetSatellitePlots(state.view);
                    plotSatellites(console, state.view, data);
                    // Pixels per arc second on the sky: the scale (pixels per arc second at
                    // 1 AU) times the planet's distance.
                    const double pixels = state.view.scale * distance;
                    for (std::size_t k = r; k < r + satelliteCount; ++k) {
                        const SatellitePlot& plot =
                            state.view.plots[test::satelliteIndex(data, rows[k].satellite)];
                        const ExpectedPixel e =
                            expectedPixel(rows[k].east, rows[k].north, up, mirrored == 1, pixels);
                        if (e.column < 192 || e.column > 638 || e.row < 81 || e.row > 399) {
                            EXPECT_EQ(plot.currentX, 0);  // parked off the chart
                            continue;
                        }
                        EXPECT_LE(std::fabs(plot.currentX - e.column), 0.5 + 1e-6)
                            << rows[k].satellite << " " << rows[k].julianDay << " at " << up;
                        EXPECT_LE(std::fabs(plot.currentY - e.row), 0.5 + 1e-6)
                            << rows[k].satellite << " " << rows[k].julianDay << " at " << up;
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 4000);
}

// The chart of an instant (by default the golden one, 2026 December 22, 21:00 UT) as the
// animation shows it after a planet computation and one pass.
struct DrawnScreen {
    ReferenceData data = loadReferenceData();
    test::ChartState state = chartState();
    KeyQueue keys;
    Console console{keys};

    DrawnScreen(double rotation, std::int16_t southUp, std::int16_t mirrored, double zoom,
                double centuries = goldenCenturies) {
        state.view.rotation = rotation;
        state.view.southUp = southUp;
        state.view.mirrored = mirrored;
        state.view.scale = state.defaultScale * zoom;
        state.centuriesJ2000 = centuries;
        state.calendar.month = 12;
        state.calendar.day = 22;
        state.calendar.year = 2026;
        state.calendar.utPacked = 21;
        state.view.planet = computePlanetGeometry(data, state.centuriesJ2000);
        console.setGraphicsMode();
        drawChart(console, state.view, data);
        resetSatellitePlots(state.view);
        drawLegend(console, state.view, data);
        drawKeyHelp(console);
        state.view.satellites = computeSatelliteOffsets(
            data, state.view.planet, state.centuriesJ2000, chartHalfTurn(state.view));
        plotSatellites(console, state.view, data);
        drawStatusLine(console, state.view, state.calendar);
    }
};

TEST(RotatedChart, WholeAndHalfTurnsGiveTheChartsOfNorthAndSouthUp) {
    struct Case {
        double rotation;
        std::int16_t southUp;
        std::int16_t sameAsSouthUp;  // the chart it must equal, pixel for pixel
    };
    const Case cases[] = {{180, 0, 1}, {180, 1, 0},  {360, 0, 0}, {-180, 1, 0},
                          {540, 0, 1}, {-720, 1, 1}, {0, 1, 1}};
    for (std::int16_t mirrored : {0, 1}) {
        for (double zoom : {1.0, 8.0}) {
            for (const Case& c : cases) {
                const DrawnScreen turned(c.rotation, c.southUp, mirrored, zoom);
                const DrawnScreen plain(0, c.sameAsSouthUp, mirrored, zoom);
                EXPECT_TRUE(turned.console.raster() == plain.console.raster())
                    << c.rotation << " " << c.southUp << " mirrored " << mirrored << " x" << zoom;
            }
        }
    }
}

// The ring's pixels outside the disc (a circle of `clearRadius` pixels about the centre), as
// offsets right of and above the centre.
std::vector<std::pair<double, double>> ringPixels(const Console& console, double clearRadius) {
    std::vector<std::pair<double, double>> pixels;
    for (int y = 81; y <= 399; ++y) {
        for (int x = 192; x <= 638; ++x) {
            const double right = x - 416.0, above = 240.0 - y;
            if (std::hypot(right, above) > clearRadius &&
                console.getPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) == 15)
                pixels.emplace_back(right, above);
        }
    }
    return pixels;
}

// The largest distance from a point of `from` at least `fromRadius` from the centre, turned
// clockwise by `degrees` and then mirrored, to the nearest point of `to`, in pixels.
double farthestMiss(const std::vector<std::pair<double, double>>& from,
                    const std::vector<std::pair<double, double>>& to, double fromRadius,
                    double degrees, bool mirrored) {
    double farthest = 0;
    for (const auto& [right, above] : from) {
        const double angle = std::atan2(above, right) - degrees * std::numbers::pi / 180;
        const double radius = std::hypot(right, above);
        if (radius < fromRadius)
            continue;  // its turned place may lie within the clear circle of `to`
        const double x = (mirrored ? -1 : 1) * radius * std::cos(angle);
        const double y = radius * std::sin(angle);
        double nearest = 1e9;
        for (const auto& [toRight, toAbove] : to)
            nearest = std::min(nearest, std::hypot(toRight - x, toAbove - y));
        farthest = std::max(farthest, nearest);
    }
    return farthest;
}

// At eight times the default scale the ring is some 200 pixels across and the disc 100; in 2000
// the ring is seen at some 35 degrees from edge-on, a narrow ellipse.
TEST(RotatedChart, RingTurnsAboutThePlanetsCentreAndTheMirrorFollowsTheTurn) {
    const double clearRadius = 35.02 * 0.18 * 8 + 3;
    const double centuries = 0.0;  // 2000 January 1, 12h UT
    const DrawnScreen plain(0, 0, 0, 8, centuries);
    const auto plainRing = ringPixels(plain.console, clearRadius);
    ASSERT_GT(plainRing.size(), 300u);
    for (double rotation : {30.0, 90.0, 333.0}) {
        for (std::int16_t southUp : {0, 1}) {
            for (std::int16_t mirrored : {0, 1}) {
                const DrawnScreen turned(rotation, southUp, mirrored, 8, centuries);
                const auto turnedRing = ringPixels(turned.console, clearRadius);
                const double degrees = rotation + 180 * southUp;
                EXPECT_LE(
                    farthestMiss(plainRing, turnedRing, clearRadius + 2, degrees, mirrored == 1),
                    1.5)
                    << rotation << " " << southUp << " " << mirrored;
                EXPECT_LE(farthestMiss(turnedRing, plainRing, clearRadius + 2,
                                       mirrored == 1 ? degrees : -degrees, mirrored == 1),
                          1.5)
                    << rotation << " " << southUp << " " << mirrored;
                // The disc, the frame and its ticks are not turned.
                EXPECT_EQ(turned.console.getPixel(416, 240 - 47), 7);
                EXPECT_EQ(turned.console.getPixel(416 + 49, 240), 7);
                EXPECT_EQ(turned.console.getPixel(191, 200), 8);
                EXPECT_EQ(turned.console.getPixel(216, 81), 8);
            }
        }
    }
}

TEST(RotatedChart, StatusLineSaysWhichWayIsUp) {
    struct Case {
        double rotation;
        std::int16_t southUp, mirrored;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0, "NORTH IS UP"},
        {0, 1, 0, "SOUTH IS UP"},
        {180, 0, 0, "SOUTH IS UP"},
        {180, 1, 1, "NORTH UP, MIRROR"},
        {90, 0, 0, "EAST IS UP"},
        {90, 1, 1, "WEST UP, MIRROR"},
        {-90, 0, 0, "WEST IS UP"},
        {30, 0, 0, "PA 30 IS UP"},
        {30, 1, 1, "PA 210 UP, MIRROR"},
        {333, 0, 0, "PA 333 IS UP"},
        {-0.25, 0, 0, "PA 359.8 IS UP"},
        {12.5, 0, 1, "PA 12.5 UP, MIRROR"},
        {1e-300, 0, 0, "PA 0.0 IS UP"},
        {-1e-300, 0, 0, "NORTH IS UP"},
        // Reduced before the half turn is added (1e300 is a whole number of turns), rounded
        // before it is reduced.
        {1e300, 1, 0, "SOUTH IS UP"},
        {-1e300, 1, 1, "SOUTH UP, MIRROR"},
        {359.96, 0, 0, "PA 0.0 IS UP"},
        {179.97, 1, 0, "PA 0.0 IS UP"},
        {359.94, 0, 0, "PA 359.9 IS UP"},
    };
    for (const Case& c : cases) {
        test::ChartState state = chartState();
        state.view.rotation = c.rotation;
        state.view.southUp = c.southUp;
        state.view.mirrored = c.mirrored;
        EXPECT_EQ(orientationLabel(state.view), c.text) << c.rotation;
    }
}

}  // namespace
}  // namespace uf
