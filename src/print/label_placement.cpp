/*
 * Finds room for labels on a page by trying candidate boxes around a dot in a fixed order and
 * taking the first that fits. The directions are sorted by their angle from the one leading away
 * from the planet and tried close to the dot first, then farther out with a leader line. An
 * accepted box joins the obstacles, so labelling the dots in another order can give another page,
 * and dots, furniture and outlines have to be added before the first label is placed. The free
 * functions are the plane geometry under these tests.
 */
#include "print/label_placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace uf {
namespace {

// The box of a label whose nearest point toward the dot is `anchor`, lying in the direction
// (dx, dy) from the dot: a box to the right starts at the anchor, one above ends there, one in
// a diagonal direction has its corner there.
PageBox boxAt(PagePoint anchor, double dx, double dy, double width, double height) {
    constexpr double aside = 0.38;  // |cos| beyond which the box lies wholly to one side
    PageBox box;
    // At 45 degrees both components are 0.71, so the box hangs from its corner; at 90 degrees dx
    // is about 0 and the box is centred across. Among the 24 ways, 60 degrees (0.5) still shifts
    // it sideways and 75 degrees (0.26) centres it.
    if (dx > aside)
        box.left = anchor.x;
    else if (dx < -aside)
        box.left = anchor.x - width;
    else
        box.left = anchor.x - width / 2;
    // y grows downwards, so a positive dy puts the box below the anchor.
    if (dy > aside)
        box.top = anchor.y;
    else if (dy < -aside)
        box.top = anchor.y - height;
    else
        box.top = anchor.y - height / 2;
    box.right = box.left + width;
    box.bottom = box.top + height;
    return box;
}

// The nearest point of a box to p.
PagePoint nearestOnBox(PagePoint p, const PageBox& box) {
    // A point inside the box comes back unchanged, which makes its distance 0. The clamp needs
    // left <= right and top <= bottom.
    return {std::clamp(p.x, box.left, box.right), std::clamp(p.y, box.top, box.bottom)};
}

// The directions around a dot, n of them starting at angle 0 (to the right), ordered by their
// angle from `away` (radians, page coordinates), the nearer of two equal ones first.
std::vector<double> directionsFrom(double away, int n) {
    std::vector<double> angles;
    for (int k = 0; k < n; ++k)
        angles.push_back(2 * std::numbers::pi * k / n);
    const auto offBy = [away](double angle) {
        // The remainder folds the difference into -pi to pi, so angles on both sides of the 0 / 2
        // pi seam compare rightly: 315 degrees is 45 off an `away` of 0, not 315.
        return std::fabs(std::remainder(angle - away, 2 * std::numbers::pi));
    };
    // The tolerance makes a tie of two angles that differ by rounding alone, and the stable sort
    // then keeps the smaller angle first.
    std::stable_sort(angles.begin(), angles.end(),
                     [&](double a, double b) { return offBy(a) < offBy(b) - 1e-12; });
    return angles;
}

bool segmentsCross(const PageSegment& a, const PageSegment& b) {
    const auto cross = [](PagePoint o, PagePoint p, PagePoint q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    const double d1 = cross(a.from, a.to, b.from);
    const double d2 = cross(a.from, a.to, b.to);
    const double d3 = cross(b.from, b.to, a.from);
    const double d4 = cross(b.from, b.to, a.to);
    // The ends of each segment must lie on opposite sides of the other's line. A product of 0
    // counts with the negative side, so collinear segments do not cross.
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

}  // namespace

bool boxesOverlap(const PageBox& a, const PageBox& b, double margin) {
    // Both boxes grow, so the gap required is twice the margin: isFree passes half of labelMargin
    // to keep 0.35 mm between labels. Touching counts as overlap.
    return a.left - margin <= b.right + margin && b.left - margin <= a.right + margin &&
           a.top - margin <= b.bottom + margin && b.top - margin <= a.bottom + margin;
}

double distanceToBox(PagePoint p, const PageBox& box) {
    const PagePoint q = nearestOnBox(p, box);
    return std::hypot(p.x - q.x, p.y - q.y);
}

double distanceToSegment(PagePoint p, const PageSegment& s) {
    const double dx = s.to.x - s.from.x;
    const double dy = s.to.y - s.from.y;
    const double length2 = dx * dx + dy * dy;
    double t = 0;
    // A segment of no length keeps t at 0 and is measured as a point, which avoids dividing by 0.
    if (length2 > 0)
        t = std::clamp(((p.x - s.from.x) * dx + (p.y - s.from.y) * dy) / length2, 0.0, 1.0);
    return std::hypot(p.x - (s.from.x + t * dx), p.y - (s.from.y + t * dy));
}

bool segmentMeetsBox(const PageSegment& s, const PageBox& box) {
    const auto inside = [&box](PagePoint p) {
        return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
    };
    // A segment wholly inside crosses no edge, so its ends are tested first.
    if (inside(s.from) || inside(s.to))
        return true;
    const PagePoint a{box.left, box.top}, b{box.right, box.top}, c{box.right, box.bottom},
        d{box.left, box.bottom};
    for (const PageSegment& edge :
         {PageSegment{a, b}, PageSegment{b, c}, PageSegment{c, d}, PageSegment{d, a}}) {
        if (segmentsCross(s, edge))
            return true;
    }
    return false;
}

bool LabelPlacer::isFree(const PageBox& box) const {
    const double m = labelMargin;
    if (box.left - m < area_.left || box.right + m > area_.right || box.top - m < area_.top ||
        box.bottom + m > area_.bottom)
        return false;
    for (const PageSpot& spot : spots_) {
        if (distanceToBox(spot.centre, box) <= spot.radius + m)
            return false;
    }
    for (const PageBox& other : boxes_) {
        if (boxesOverlap(box, other, m / 2))
            return false;
    }
    // segmentMeetsBox takes no margin, so the box itself is grown.
    const PageBox grown{box.left - m, box.top - m, box.right + m, box.bottom + m};
    for (const PageSegment& segment : segments_) {
        if (segmentMeetsBox(segment, grown))
            return false;
    }
    return true;
}

bool LabelPlacer::leaderClear(const PageSegment& line, const PageSpot& own, LeaderRule rule) const {
    if (rule == LeaderRule::anywhere)
        return true;
    for (const PageSpot& spot : spots_) {
        // The dot's own, and those that touch it: a leader cannot but start over them.
        if (std::hypot(spot.centre.x - own.centre.x, spot.centre.y - own.centre.y) <=
            spot.radius + own.radius + labelMargin)
            continue;
        if (distanceToSegment(spot.centre, line) <= spot.radius + labelMargin)
            return false;
    }
    // Dots are respected under this rule too; boxes_ holds furniture as well as labels, so the
    // leader may cross either. The ring's segments are not tested under any rule.
    if (rule == LeaderRule::overLabels)
        return true;
    for (const PageBox& box : boxes_) {
        if (segmentMeetsBox(line, box))
            return false;
    }
    return true;
}

std::optional<PlacedLabel> LabelPlacer::place(const PageSpot& dot, PagePoint away, double width,
                                              double height, bool mayStandOff) {
    const double awayAngle = away.x == 0 && away.y == 0 ? 0 : std::atan2(away.y, away.x);
    const auto accept = [this](const PlacedLabel& label) {
        boxes_.push_back(label.box);
        return label;
    };
    const std::vector<double> sides = directionsFrom(awayAngle, 8);
    for (const double angle : sides) {
        const double dx = std::cos(angle), dy = std::sin(angle);
        // All three gaps are tried on one side before the next side, so 1.5 mm on the preferred
        // side beats 0.5 mm elsewhere. A dot of 1 mm starts at a reach of 1 + 0.35 + 0.5 = 1.85
        // mm.
        for (const double gap : {0.5, 1.0, 1.5}) {
            const double reach = dot.radius + labelMargin + gap;
            const PageBox box = boxAt({dot.centre.x + reach * dx, dot.centre.y + reach * dy}, dx,
                                      dy, width, height);
            if (isFree(box))
                return accept(PlacedLabel{box, false, {}});
        }
    }
    if (!mayStandOff)
        return std::nullopt;
    const std::vector<double> ways = directionsFrom(awayAngle, 24);
    // The rule is the outermost loop, so a clear leader far out wins over a short one that crosses
    // a label. The steps of 1.5 mm from 3 end at 39.
    for (const LeaderRule rule : {LeaderRule::clear, LeaderRule::overLabels, LeaderRule::anywhere})
        for (double distance = 3; distance <= 40; distance += 1.5) {
            for (const double angle : ways) {
                const double dx = std::cos(angle), dy = std::sin(angle);
                const double reach = dot.radius + distance;
                const PageBox box = boxAt({dot.centre.x + reach * dx, dot.centre.y + reach * dy},
                                          dx, dy, width, height);
                if (!isFree(box))
                    continue;
                // The leader runs from the dot's edge toward the box's nearest point, stopping
                // short of both by a little.
                const PagePoint to = nearestOnBox(dot.centre, box);
                const double lx = to.x - dot.centre.x, ly = to.y - dot.centre.y;
                const double length = std::hypot(lx, ly);
                // Keeps the division below away from 0, and leaves more than 0.1 mm of line once
                // 0.3 mm is taken off at each end.
                if (!(length > dot.radius + 2 * labelMargin))
                    continue;
                const double ux = lx / length, uy = ly / length;
                const PageSegment line{{dot.centre.x + ux * (dot.radius + 0.3),
                                        dot.centre.y + uy * (dot.radius + 0.3)},
                                       {to.x - ux * 0.3, to.y - uy * 0.3}};
                if (!leaderClear(line, dot, rule))
                    continue;
                return accept(PlacedLabel{box, true, line});
            }
        }
    return std::nullopt;
}

}  // namespace uf
