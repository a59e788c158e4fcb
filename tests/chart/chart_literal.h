#pragma once
// The chart drawn with its loops exactly as written (every ring segment and every disc line),
// the reference against which drawChart, which passes over what is off the screen, is checked.
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "chart/chart_running_sum.h"
#include "chart/orientation.h"
#include "chart_test_state.h"
#include "console/console.h"
#include "data/reference_data.h"
#include "geometry/angles.h"
#include "geometry/rotations.h"
#include "geometry/vectors.h"
#include "numbers/number_text.h"

namespace uf::test {

// Angle or height intervals outside which the caller knows nothing can reach the screen. The
// literal loops draw only inside them and carry their sum between them with advanceRunningSum
// (checked against plain repeated addition by its own tests). An empty list means everywhere.
using Windows = std::vector<std::pair<double, double>>;

namespace literal {

inline bool inside(const Windows& windows, double x) {
    if (windows.empty())
        return true;
    for (const auto& [low, high] : windows)
        if (x >= low && x <= high)
            return true;
    return false;
}

inline double nextWindowStart(const Windows& windows, double x) {
    double start = std::numeric_limits<double>::infinity();
    for (const auto& [low, high] : windows)
        if (low > x && low < start)
            start = low;
    return start;
}

// The counted loop value = start; while value <= end: body(value, value + step); value += step,
// with the body run only inside the windows. A sum that stops growing runs its body once and
// ends the loop (the loop itself would repeat it for ever).
template <typename Body>
void countedLoop(double start, double end, double step, const Windows& windows, Body body) {
    if (!(step > 0 || (step == 0 && !std::signbit(step))))
        return;  // a negative step runs while value >= end: never from start < end
    double value = start;
    while (value <= end) {
        const double next = value + step;
        if (inside(windows, value)) {
            body(value, next);
        } else {
            const double windowStart = nextWindowStart(windows, value);
            if (windowStart == std::numeric_limits<double>::infinity())
                return;
            const double carried = advanceRunningSum(value, step, windowStart);
            if (carried > value) {
                value = carried;
                continue;
            }
        }
        if (next == value)
            return;
        value = next;
    }
}

}  // namespace literal

struct LiteralPixel {
    std::int16_t x = 0;
    std::int16_t y = 0;
    bool drawable = true;  // false for a NaN coordinate (a scale of 0 or infinity)
};

// The ring point at angle t as the chart's description gives it, turned and mirrored by the
// chart's conversion to pixels.
inline LiteralPixel literalRingPoint(const test::ChartState& state, const Mat3& sky, double t) {
    const Pair circle = fromPolar(state.view.ringRadius, t);
    const Vec3 d = mulMatVec(sky, Vec3{circle.x, circle.y, 0}, false);
    const Polar polar = toPolar(d.y, d.z);
    double phi = polar.angle + state.view.planet.poleAngle;
    if (chartHalfTurn(state.view) == 1)
        phi = phi - chartPi;
    const Pair uv = fromPolar(polar.radius, phi);
    const ChartPlace place = placeOnChart(skyToPixelOf(state.view), uv.x, uv.y, 1);
    return {roundToInt(place.column), roundToInt(place.row),
            !std::isnan(place.column) && !std::isnan(place.row)};
}

inline void literalRingHalf(Console& console, const test::ChartState& state, double start,
                            double end, const Windows& windows) {
    const double ringStep = 1 / (state.view.scale * 40);
    const Mat3 sky =
        skyMatrix(state.view.planet.subEarthLongitude, state.view.planet.subEarthLatitude);
    literal::countedLoop(start, end, ringStep, windows, [&](double t, double next) {
        const LiteralPixel a = literalRingPoint(state, sky, t);
        const LiteralPixel b = literalRingPoint(state, sky, next);
        if (a.drawable && b.drawable)
            console.drawLine(b.x, b.y, a.x, a.y, state.view.ringColour);
    });
}

inline void literalDisc(Console& console, const test::ChartState& state, const Windows& windows) {
    const double r = state.view.uranusSemiDiameter, k = state.view.polarRatio, s = state.view.scale;
    const double hMax = r / (1.0099999904632568 * k);
    const double h = 0.6000000238418579 / s;
    literal::countedLoop(-hMax, hMax, h, windows, [&](double y, double) {
        const double w = std::sqrt(r * r - y * y * k * k);
        const double x1 = state.view.frame.centreX - w * s;
        const double x2 = w * s + state.view.frame.centreX;
        const double row = state.view.frame.centreY - y * s * state.view.frame.yAspect;
        if (std::isnan(x1) || std::isnan(x2) || std::isnan(row))
            return;
        console.drawLine(roundToInt(x1), roundToInt(row), roundToInt(x2), roundToInt(row), 7);
    });
}

inline void literalFrame(Console& console, const test::ChartState& state,
                         const ReferenceData& data) {
    const ChartFrame& f = state.view.frame;
    console.drawLine(191, 80, 639, 80, 8);
    console.drawLine(639, 80, 639, 400, 8);
    console.drawLine(639, 400, 191, 400, 8);
    console.drawLine(191, 400, 191, 80, 8);
    for (int i = 0; i <= 8; ++i) {
        console.setPixel(data.gridX[i], static_cast<std::int16_t>(f.top + 1), 8);
        console.setPixel(data.gridX[i], static_cast<std::int16_t>(f.bottom - 1), 8);
    }
    for (int i = 0; i <= 6; ++i) {
        console.setPixel(static_cast<std::int16_t>(f.left + 1), data.gridY[i], 8);
        console.setPixel(static_cast<std::int16_t>(f.right - 1), data.gridY[i], 8);
    }
}

// The whole redraw. ringWindows and discWindows restrict the drawing as described above.
inline void drawChartLiterally(Console& console, const test::ChartState& state,
                               const ReferenceData& data, const Windows& ringWindows = {},
                               const Windows& discWindows = {}) {
    console.clearScreen();
    literalRingHalf(console, state, 0, chartPi, ringWindows);
    literalDisc(console, state, discWindows);
    literalRingHalf(console, state, chartPi, 2 * chartPi, ringWindows);
    literalFrame(console, state, data);
}

}  // namespace uf::test
