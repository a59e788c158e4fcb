#pragma once
// The ring outline: its points on the chart and the segments of one half of it, visited in the
// order of the chart's loop while the segments that cannot reach the screen are passed over.
#include <cstdint>
#include <functional>

#include "chart/chart_view.h"
#include "chart/orientation.h"
#include "geometry/vectors.h"

namespace uf {

// What a ring point depends on, taken from the chart view at the start of a redraw.
struct RingView {
    Mat3 sky;                  // planet frame to sky frame, skyMatrix(subEarthLongitude, Latitude)
    double radius = 0;         // ringRadius, chart units
    double poleAngle = 0;      // rad
    std::int16_t southUp = 0;  // 1: the half turn of a south-up chart (chartHalfTurn)
    SkyToPixel toPixel;        // the turn, mirror, scale and frame
};

// One point of the ring outline.
struct RingPoint {
    double circleX = 0;  // the point on the ring's circle in the planet frame, chart units
    double circleY = 0;
    double u = 0;       // chart units right of the planet's centre on the screen, after the turn
    double v = 0;       // chart units above it (both before the mirror)
    double column = 0;  // pixel column before rounding: u x scale + centreX (reflected about
                        // centreX when the chart is mirrored)
    double row = 0;     // pixel row before rounding: centreY - v x scale x yAspect
};

// The ring view of the chart view's current planet geometry, scale, orientation, mirror and
// frame.
RingView ringViewOf(const ChartView& chart);

// The point of the ring outline at angle t (radians), computed through the polar forms exactly
// as the chart draws it.
RingPoint ringPoint(const RingView& view, double t);

// Called with the points at t and at t + step of one ring segment.
using RingSegmentVisitor = std::function<void(const RingPoint& at, const RingPoint& next)>;

// The loop t = start; while t <= end: segment from t to t + step; t = t + step, with t
// accumulated by repeated addition. Given start <= end (radians) and step = 1 / (scale x 40);
// a negative step or a NaN draws nothing, as the counted loop from start < end would not run.
// Visits, in loop order, every segment that can touch the 640x480 screen, with the points the
// loop computes; the others are passed over without changing the values t takes. Where the sum
// stops growing before the end, the segment there is visited once and the loop stops.
void forEachRingSegment(const RingView& view, double start, double end, double step,
                        const RingSegmentVisitor& visit);

}  // namespace uf
