// The observer's field on the chart: the circle's radius and the sensor frame's corners against a
// computation of their own from the record's numbers, and what is drawn of them.
#include "chart/field_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "chart/chart.h"
#include "chart_test_state.h"
#include "console/console.h"
#include "doubles/key_queue.h"
#include "optics/equipment.h"

namespace uf {
namespace {

constexpr double degree = std::numbers::pi / 180;

TEST(FieldMarks, CircleRadiusIsTheTrueFieldAtTheScale) {
    test::ChartState state = test::chartState();
    state.view.planet.distance = 19.3;
    state.view.field.circleRadiusArcsec = 1151.5;
    state.view.scale = 300 / (2303.0 * 19.3);
    EXPECT_NEAR(fieldCirclePixels(state.view), 150, 1e-12);
    state.view.scale *= 2;  // zoomed in once
    EXPECT_NEAR(fieldCirclePixels(state.view), 300, 1e-12);
}

TEST(FieldMarks, FrameCornersTurnAndMirrorWithTheChart) {
    struct Case {
        double rotation;  // the chart's --rotate, or the zenith's angle
        std::int16_t southUp;
        std::int16_t mirrored;
        bool zenithUp;
        double cameraRotation;  // the sensor's position angle
    };
    const Case cases[] = {
        {0, 0, 0, false, 0},      {0, 0, 0, false, 37},   {0, 0, 1, false, 37},
        {0, 1, 0, false, 37},     {0, 1, 1, false, 37},   {30, 0, 0, false, 37},
        {30, 1, 1, false, -120},  {180, 0, 0, false, 90}, {-23.4, 0, 0, true, 37},
        {-23.4, 1, 1, true, 200},
    };
    const Telescope telescope{"", 2032, 203.2, false, false, false};
    const Camera camera{"", 1280, 960, 3.75, 1, 0};
    for (const Case& c : cases) {
        test::ChartState state = test::chartState();
        ChartView& view = state.view;
        view.planet.distance = 18.7;
        view.scale = 0.9;
        view.rotation = c.rotation;
        view.southUp = c.southUp;
        view.mirrored = c.mirrored;
        view.zenithUp = c.zenithUp;
        Camera turned = camera;
        turned.rotationDeg = c.cameraRotation;
        const SensorFrame frame = sensorFrame(telescope, Barlow{}, turned);
        view.field.frameShown = true;
        view.field.frameCorners = frame.corners;
        const std::array<ChartPlace, 4> places = frameCornerPlaces(view);

        // Independently: pixels per arc second at the planet, and the corner's direction on the
        // screen. The chart turns so that position angle `up` points up; a direction at position
        // angle phi then lies (phi - up) counter-clockwise from up, mirrored left to right with
        // a star diagonal. The sensor's up points at cameraRotation, its right 90 degrees before.
        const double pixelsPerArcsec = view.scale * view.planet.distance;
        const double up = c.rotation + (c.southUp == 1 ? 180 : 0);
        const double halfWidth = 1280 * 3.75e-3 / 2032 * 206264.80624709636 / 2;
        const double halfHeight = 960 * 3.75e-3 / 2032 * 206264.80624709636 / 2;
        const double across[4] = {-1, 1, 1, -1};
        const double along[4] = {1, 1, -1, -1};
        for (int k = 0; k < 4; ++k) {
            // The corner's offset in the sensor's own axes, turned to the sky.
            const double x = across[k] * halfWidth, y = along[k] * halfHeight;
            const double r = std::hypot(x, y);
            const double phi = c.cameraRotation + std::atan2(-x, y) / degree;
            const double a = (phi - up) * degree;
            double column = view.frame.centreX - r * pixelsPerArcsec * std::sin(a);
            const double row = view.frame.centreY - r * pixelsPerArcsec * std::cos(a);
            if (c.mirrored == 1)
                column = 2 * view.frame.centreX - column;
            EXPECT_NEAR(places[k].column, column, 1e-9)
                << "rotation " << c.rotation << " south up " << c.southUp << " mirrored "
                << c.mirrored << " camera " << c.cameraRotation << " corner " << k;
            EXPECT_NEAR(places[k].row, row, 1e-9)
                << "rotation " << c.rotation << " south up " << c.southUp << " mirrored "
                << c.mirrored << " camera " << c.cameraRotation << " corner " << k;
        }
    }
}

TEST(FieldMarks, DrawnInsideTheBoxOnly) {
    KeyQueue keys;
    Console console(keys);
    const ReferenceData data = loadReferenceData();
    test::ChartState state = test::chartState();
    ChartView& view = state.view;
    view.planet = test::planetSeenAt(0.3, 0.2, 0.1);
    // A frame wider than the box, and a circle that leaves it: nothing outside the box.
    view.scale = 1;
    view.field.frameShown = true;
    view.field.frameCorners = {{{-15, 5}, {15, 5}, {15, -5}, {-15, -5}}};  // 585 x 195 pixels
    view.field.circleRadiusArcsec = 10;                                    // 195 pixels
    drawChart(console, view, data);
    int inside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool inBox = x >= view.frame.left && x <= view.frame.right &&
                               y >= view.frame.top && y <= view.frame.bottom;
            if (console.getPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) == 9) {
                EXPECT_TRUE(inBox) << x << " " << y;
                inside += inBox;
            }
        }
    EXPECT_GT(inside, 2 * 440);  // the frame's top and bottom edges across the box, and arcs
    // Without field marks the chart draws none of the field colour.
    view.field = FieldMarks{};
    drawChart(console, view, data);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            EXPECT_NE(console.getPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)),
                      9);
}

}  // namespace
}  // namespace uf
