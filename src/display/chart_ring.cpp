#include "display/chart_ring.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "display/chart_running_sum.h"
#include "display/console.h"
#include "geometry/rotations.h"

namespace uf {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// Pixels by which the screen is widened before a point counts as off it: covers the rounding
// of both ends of a segment to whole pixels.
constexpr double screenMargin = 4;
// Relative size of the rounding errors of one ring point (the sines and cosines, the matrix
// product, the polar forms and the conversion to pixels), taken generously.
constexpr double pointError = 0x1p-45;
// The quadrant constants of toPolar are built from the chart's pi, not from the exact pi, so a
// point whose sky coordinates change sign may move by up to 2 (pi - 3.14159265) x its radius:
// this bounds that factor.
constexpr double quadrantJump = 0x1p-26;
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
class RingReach {
  public:
    RingReach(const RingView& view, double start, double end, double step) {
        const double s = view.scale;
        const double k = s * view.yAspect;
        const double r = view.radius;
        // Columns -4 ... 643 and rows -4 ... 483 as chart coordinates.
        uLow_ = (-screenMargin - view.centreX) / s;
        uHigh_ = (screenWidth - 1 + screenMargin - view.centreX) / s;
        vLow_ = -infinity;
        vHigh_ = infinity;
        if (k > 0 || k < 0) {
            const double a = (view.centreY - (screenHeight - 1 + screenMargin)) / k;
            const double b = (view.centreY + screenMargin) / k;
            vLow_ = std::min(a, b);
            vHigh_ = std::max(a, b);
        }
        double noise = r + (std::fabs(view.centreX) + std::fabs(view.centreY) + 1024) / s;
        if (k > 0 || k < 0)
            noise += (std::fabs(view.centreY) + 1024) / std::fabs(k);
        noise *= pointError;
        radius_ = r;
        // A segment's chord is at most radius x (its angle increment), and the rounded increment
        // of a sum that still grows is below 3 steps.
        gap_ = 4 * r * step + 4 * noise;
        jump_ = quadrantJump * r;
        addSignChanges(view.sky.m[1][0], view.sky.m[1][1], start - 1, end + 1);
        addSignChanges(view.sky.m[2][0], view.sky.m[2][1], start - 1, end + 1);
        std::sort(windows_.begin(), windows_.end());
    }

    // Given a value t of the loop and the ring point there; returns an angle up to which no
    // point of the ring comes near enough to the screen for a segment to touch it (t itself when
    // that cannot be said).
    double safeUntil(double t, const RingPoint& at) const {
        if (std::isnan(at.u) || std::isnan(at.v))
            return t;
        const double d = std::max(outside(at.u, uLow_, uHigh_), outside(at.v, vLow_, vHigh_));
        if (!(d > gap_))
            return t;
        const double windowStart = nextWindowStart(t);
        const double reach = shortened(t, (d - gap_) / radius_);
        if (reach <= windowStart)
            return reach;
        // Passing a sign change: allow for the jump of the quadrant constants.
        const double jumpReach = d - gap_ - 2 * jump_;
        if (!(jumpReach > 0))
            return windowStart;
        return std::max(windowStart, shortened(t, jumpReach / radius_));
    }

  private:
    // t + delta, pulled back by a little more than its rounding.
    static double shortened(double t, double delta) {
        return t + delta * (1 - 0x1p-20) - 4 * std::ldexp(1.0, std::ilogb(t + 1) - 52);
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
    double gap_;                          // distance a skipped point keeps from the screen
    double jump_;                         // largest move at a sign change
    std::vector<double> windows_;         // centres of the sign changes, sorted
    bool everywhere_ = false;
};

}  // namespace

RingView ringViewOf(const AppState& state) {
    RingView view;
    view.sky = skyMatrix(state.planet.subEarthLongitude, state.planet.subEarthLatitude);
    view.radius = state.ringRadius;
    view.poleAngle = state.planet.poleAngle;
    view.southUp = state.southUp;
    view.pi = state.pi;
    view.scale = state.scale;
    view.centreX = state.frame.centreX;
    view.centreY = state.frame.centreY;
    view.yAspect = state.frame.yAspect;
    return view;
}

RingPoint ringPoint(const RingView& view, double t) {
    const Pair circle = fromPolar(view.radius, t);
    const Vec3 sky = mulMatVec(view.sky, Vec3{circle.x, circle.y, 0}, false);
    const Polar polar = toPolar(sky.y, sky.z);
    double angle = polar.angle + view.poleAngle;
    if (view.southUp == 1)
        angle = angle - view.pi;
    const Pair uv = fromPolar(polar.radius, angle);
    RingPoint point;
    point.u = uv.x;
    point.v = uv.y;
    point.column = uv.x * view.scale + view.centreX;
    point.row = view.centreY - uv.y * view.scale * view.yAspect;
    return point;
}

void forEachRingSegment(const RingView& view, double start, double end, double step,
                        const RingSegmentVisitor& visit) {
    // A negative step runs the counted loop while t >= end, which from start < end never holds;
    // so does a NaN step, and a negative zero (the step of a scale of minus infinity).
    if (!(step >= 0) || std::signbit(step))
        return;
    const RingReach reach(view, start, end, step);
    double t = start;
    RingPoint at;
    bool haveAt = false;
    while (t <= end) {
        const double next = t + step;
        if (!haveAt)
            at = ringPoint(view, t);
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
        visit(at, following);
        t = next;
        at = following;
        haveAt = true;
    }
}

}  // namespace uf
