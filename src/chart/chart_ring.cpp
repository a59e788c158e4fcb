#include "chart/chart_ring.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "chart/chart_running_sum.h"
#include "console/console.h"
#include "geometry/angles.h"
#include "geometry/rotations.h"

namespace uf {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// Pixels by which the screen is widened before a point counts as off it: covers the rounding
// of both ends of a segment to whole pixels.
constexpr double screenMargin = 4;
// Rounding errors of one computed ring point, in chart units, against the exact curve of its
// quadrant: productError x the sizes of the products in the matrix product (where a sky
// coordinate cancels to near zero), radialError x the point's distance from the centre (the
// polar forms and the turn by the pole angle), and pixelError x the pixel coordinates' size over
// the scale (the conversion to pixels). Each is several times the worst case of the operations.
constexpr double productError = 0x1p-48;
constexpr double radialError = 0x1p-46;
constexpr double pixelError = 0x1p-48;
// The quadrant constants of toPolar are built from the chart's pi, not from the exact pi, so a
// point whose sky coordinates change sign may move by up to 2 (pi - 3.14159265) x its distance
// from the centre: this bounds that factor.
constexpr double quadrantJump = 0x1p-26;
// Distance from the centre (chart units) below which the squares in the polar form may
// underflow, so that a computed point may lie anywhere between the centre and its exact place.
constexpr double underflowDistance = 0x1p-500;
// The most ring points one half of the outline computes. Only a ring seen exactly edge-on at a
// sub-Earth longitude of exactly 0, at a scale beyond 2^540, comes near it: there the points
// near t = 0 underflow onto the centre, and the sum passes some 10^140 of them before they leave
// it; the outline stops there, having drawn the centre pixel.
constexpr long maxRingPoints = 1L << 16;
// Half width (rad) of the angle interval about a sign change of a sky coordinate within which
// the sign of the computed coordinate is uncertain.
constexpr double signChangeWidth = 0x1p-40;

// Distance of x from the interval [low, high], 0 inside it.
double outside(double x, double low, double high) {
    if (x < low)
        return low - x;
    if (x > high)
        return x - high;
    return 0;
}

// Where the ring outline can reach the screen, in chart units, and how far it moves per radian.
//
// A point t of the loop, at distance d (chart units, in the larger of the two coordinates) from
// the widened screen, lets the loop pass over every segment up to t + (d - gap) / radius: the
// exact curve moves at most `radius` per radian in each coordinate, each computed point lies
// within its error bound of the exact curve, and every passed point keeps more than a chord
// (4 steps' worth of curve, plus its errors) from the widened screen, so both ends of each passed
// segment lie beyond the same edge and its line misses the screen. Where a sky coordinate changes
// sign the quadrant constant changes, which the bound allows for only when the passed interval
// covers such a place.
class RingReach {
  public:
    RingReach(const RingView& view, double start, double end, double step) {
        const SkyToPixel& pixels = view.toPixel;
        const double s = pixels.scale;
        const double k = s * pixels.yAspect;
        radius_ = view.radius;
        turned_ = pixels.turn.turned;
        // Columns -4 ... 643 and rows -4 ... 483 as chart coordinates.
        uLow_ = (-screenMargin - pixels.centreX) / s;
        uHigh_ = (screenWidth - 1 + screenMargin - pixels.centreX) / s;
        if (pixels.mirrored == 1) {
            // Column centreX - u x scale is on the widened screen for the reflected interval.
            const double low = uLow_;
            uLow_ = -uHigh_;
            uHigh_ = -low;
        }
        vLow_ = -infinity;
        vHigh_ = infinity;
        conversionError_ = (std::fabs(pixels.centreX) + 1024) / s;
        if (k > 0 || k < 0) {
            const double a = (pixels.centreY - (screenHeight - 1 + screenMargin)) / k;
            const double b = (pixels.centreY + screenMargin) / k;
            vLow_ = std::min(a, b);
            vHigh_ = std::max(a, b);
            conversionError_ += (std::fabs(pixels.centreY) + 1024) / std::fabs(k);
        }
        conversionError_ = pixelError * conversionError_;
        // Sizes of the matrix entries that multiply the circle's x and y in the sky coordinates.
        xWeight_ = std::fabs(view.sky.m[1][0]) + std::fabs(view.sky.m[2][0]);
        yWeight_ = std::fabs(view.sky.m[1][1]) + std::fabs(view.sky.m[2][1]);
        // The rounded increment of a sum that still grows is below 3 steps.
        chord_ = 4 * radius_ * step;
        addSignChanges(view.sky.m[1][0], view.sky.m[1][1], start - 1, end + 1);
        addSignChanges(view.sky.m[2][0], view.sky.m[2][1], start - 1, end + 1);
        std::sort(windows_.begin(), windows_.end());
    }

    // Given a value t of the loop and the ring point there; returns an angle up to which no
    // segment of the ring can touch the screen (t itself when that cannot be said).
    double safeUntil(double t, const RingPoint& at) const {
        if (std::isnan(at.u) || std::isnan(at.v))
            return t;
        const double d = std::max(outside(at.u, uLow_, uHigh_), outside(at.v, vLow_, vHigh_));
        if (!(d > chord_))
            return t;  // near or on the screen
        const double centreDistance = std::sqrt(at.u * at.u + at.v * at.v);
        const double circleX = std::fabs(at.circleX);
        const double circleY = std::fabs(at.circleY);
        // Error bounds at t and anywhere within reach of it (no farther than d from t's point).
        const double here =
            conversionError_ + turned(radialError * centreDistance +
                                          productError * (xWeight_ * circleX + yWeight_ * circleY),
                                      centreDistance);
        const double around =
            conversionError_ +
            turned(radialError * (centreDistance + d) +
                       productError * (xWeight_ * (circleX + d) + yWeight_ * (circleY + d)),
                   centreDistance + d);
        const double gap = chord_ + here + 3 * around;
        if (!(d > gap))
            return t;
        // Nor may the passed curve come near the centre, where the squares of the polar form
        // underflow and the error bounds above no longer hold.
        const double centreReach = (centreDistance - here - underflowDistance) / radius_;
        if (!(centreReach > 0))
            return t;
        const double windowStart = nextWindowStart(t);
        const double reach = shortened(t, std::min((d - gap) / radius_, centreReach));
        if (reach <= windowStart)
            return reach;
        // Passing a sign change: allow for the jump of the quadrant constants.
        const double jumpReach = d - gap - 2 * quadrantJump * (centreDistance + d);
        if (!(jumpReach > 0))
            return windowStart;
        return std::max(windowStart, shortened(t, std::min(jumpReach / radius_, centreReach)));
    }

  private:
    // Given an error bound of each coordinate before the turn of the chart and the point's
    // distance from the centre; returns the bound after the turn: a turned error is at most the
    // length of the error vector, under twice the bound, and the turn itself rounds by a few
    // units in the last place of the distance, well within radialError of it.
    double turned(double error, double distance) const {
        if (!turned_)
            return error;
        return 2 * error + radialError * distance;
    }

    // t + delta, pulled back by more than its rounding: never beyond the exact sum.
    static double shortened(double t, double delta) {
        const double sum = t + delta * (1 - 0x1p-20);
        return std::nextafter(std::nextafter(sum, -infinity), -infinity);
    }

    // The angles where a cos t + b sin t, one sky coordinate of the ring point, changes sign.
    void addSignChanges(double a, double b, double from, double to) {
        if (a == 0 && b == 0)
            return;  // the coordinate is zero all round
        if (std::hypot(a, b) < 0x1p-900) {
            everywhere_ = true;  // products this small lose their precision
            return;
        }
        const double zero = std::atan2(-a, b);
        for (int turn = -4; turn <= 4; ++turn) {
            const double t = zero + turn * std::numbers::pi;
            if (t >= from && t <= to)
                windows_.push_back(t);
        }
    }

    // The start of the first sign-change window that ends after t; t itself inside one.
    double nextWindowStart(double t) const {
        if (everywhere_)
            return t;
        for (double centre : windows_) {
            const double low = centre - signChangeWidth, high = centre + signChangeWidth;
            if (high <= t)
                continue;
            return low <= t ? t : low;
        }
        return infinity;
    }

    double uLow_, uHigh_, vLow_, vHigh_;  // the widened screen, chart units
    double radius_;                       // largest movement per radian in each coordinate
    double conversionError_;              // error bound of the conversion to pixels
    double xWeight_, yWeight_;            // sizes of the sky coordinates' matrix entries
    double chord_;                        // longest chord of one segment of the exact curve
    std::vector<double> windows_;         // centres of the sign changes, sorted
    bool everywhere_ = false;
    bool turned_ = false;  // the chart is turned by other than a whole or a half turn
};

// True when the ring's size, the planet's orientation and its pole angle are all numbers.
bool ringGeometryIsFinite(const RingView& view) {
    for (const auto& row : view.sky.m) {
        for (double element : row) {
            if (!std::isfinite(element))
                return false;
        }
    }
    return std::isfinite(view.radius) && std::isfinite(view.poleAngle);
}

}  // namespace

RingView ringViewOf(const ChartView& chart) {
    RingView view;
    view.sky = skyMatrix(chart.planet.subEarthLongitude, chart.planet.subEarthLatitude);
    view.radius = chart.ringRadius;
    view.poleAngle = chart.planet.poleAngle;
    view.southUp = chartHalfTurn(chart);
    view.toPixel = skyToPixelOf(chart);
    return view;
}

RingPoint ringPoint(const RingView& view, double t) {
    const Pair circle = fromPolar(view.radius, t);
    const Vec3 sky = mulMatVec(view.sky, Vec3{circle.x, circle.y, 0}, false);
    const Polar polar = toPolar(sky.y, sky.z);
    double angle = polar.angle + view.poleAngle;
    if (view.southUp == 1)
        angle = angle - chartPi;
    const Pair uv = fromPolar(polar.radius, angle);
    // In chart units: the unit of the conversion is 1, and multiplying by it changes nothing.
    const ChartPlace place = placeOnChart(view.toPixel, uv.x, uv.y, 1);
    RingPoint point;
    point.circleX = circle.x;
    point.circleY = circle.y;
    point.u = place.across;
    point.v = place.up;
    point.column = place.column;
    point.row = place.row;
    return point;
}

void forEachRingSegment(const RingView& view, double start, double end, double step,
                        const RingSegmentVisitor& visit) {
    // A negative step runs the counted loop while t >= end, which from start < end never holds;
    // so does a NaN step, and a negative zero (the step of a scale of minus infinity).
    if (!(step >= 0) || std::signbit(step))
        return;
    // A planet geometry that is not a number (an instant beyond the theory's range) puts every
    // point of the ring at NaN, off the screen: no segment can touch it, and none of the loop's
    // points (up to maxRingPoints of them) need be computed.
    if (!ringGeometryIsFinite(view))
        return;
    const RingReach reach(view, start, end, step);
    double t = start;
    RingPoint at;
    bool haveAt = false;
    long points = 0;
    while (t <= end && points < maxRingPoints) {
        const double next = t + step;
        if (!haveAt) {
            at = ringPoint(view, t);
            ++points;
        }
        if (next == t) {
            // The sum no longer grows: the loop would draw this segment for ever.
            visit(at, at);
            return;
        }
        const double safe = reach.safeUntil(t, at);
        if (safe >= next) {
            const double skipped = advanceRunningSum(t, step, safe);
            if (skipped > t) {
                t = skipped;
                haveAt = false;
                continue;
            }
        }
        const RingPoint following = ringPoint(view, next);
        ++points;
        visit(at, following);
        t = next;
        at = following;
        haveAt = true;
    }
}

}  // namespace uf
