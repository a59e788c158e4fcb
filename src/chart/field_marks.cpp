/*
 * Draws the observer's field over the chart, as a circle and a four-sided frame, and writes its
 * text lines in the side panel. Sizes on the sky become pixels through the planet's distance and
 * the chart scale. Pieces that may cross the plot box are clipped first and rounded to pixels
 * afterwards; the view itself is only read.
 */
#include "chart/field_marks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "numbers/number_text.h"

namespace uf {
namespace {

constexpr std::int16_t fieldColour = 9;  // as the eyepiece view's circle
constexpr std::int16_t panelRow = 18;
constexpr std::size_t panelRows = 4;
constexpr std::size_t sidePanelWidth = 22;

struct Point {
    double x = 0;
    double y = 0;
};

// The part of the segment from a to b inside the box (Liang and Barsky); false when none is.
bool clipToBox(const ChartFrame& box, Point& a, Point& b) {
    // The visible part runs from t0 to t1 as fractions of a to b. With left = 191, a segment from
    // x = 181 to 201 gives p = -20, q = -10, so t0 becomes 0.5 and the line starts at 191.
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int k = 0; k < 4; ++k) {
        // Parallel to this edge: the segment is wholly inside or outside it, and dividing by p
        // would fail.
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const Point from{a.x + t0 * dx, a.y + t0 * dy};
    const Point to{a.x + t1 * dx, a.y + t1 * dy};
    a = from;
    b = to;
    return true;
}

void drawClipped(Console& console, const ChartFrame& box, Point a, Point b) {
    // A NaN makes the comparisons in clipToBox false, so it could pass through to the rounding.
    if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y)))
        return;
    if (!clipToBox(box, a, b))
        return;
    console.drawLine(roundToInt(a.x), roundToInt(a.y), roundToInt(b.x), roundToInt(b.y),
                     fieldColour);
}

}  // namespace

double fieldCirclePixels(const ChartView& chart) {
    // A chart unit is an arc second at 1 AU, hence the distance: 150 arc seconds at 20 AU are 3000
    // units, or 150 pixels at scale 0.05.
    return chart.field.circleRadiusArcsec * chart.planet.distance * chart.scale;
}

std::array<ChartPlace, 4> frameCornerPlaces(const ChartView& chart) {
    const SkyToPixel toPixel = skyToPixelOf(chart);
    // A half turn negates both offsets; east is negated besides, as it lies left when north is up.
    const double turn = chartHalfTurn(chart) == 1 ? -1 : 1;
    std::array<ChartPlace, 4> places;
    for (std::size_t k = 0; k < 4; ++k) {
        const SkyOffset& corner = chart.field.frameCorners[k];
        places[k] = placeOnChart(toPixel, turn * -corner.east * chart.planet.distance,
                                 turn * corner.north * chart.planet.distance, 1);
    }
    return places;
}

void drawFieldMarks(Console& console, const ChartView& chart) {
    const ChartFrame& box = chart.frame;
    if (chart.field.circleRadiusArcsec > 0) {
        const double radius = fieldCirclePixels(chart);
        const double cx = chart.frame.centreX, cy = chart.frame.centreY;
        if (!(radius > 0 && std::isfinite(radius))) {
            // nothing to draw
        } else if (cx - radius >= box.left && cx + radius <= box.right && cy - radius >= box.top &&
                   cy + radius <= box.bottom) {
            console.drawCircle(static_cast<float>(cx), static_cast<float>(cy),
                               static_cast<float>(radius), fieldColour);
        } else {
            // Larger than the box: its arcs inside it, as short chords of about 2 pixels.
            const int steps = static_cast<int>(std::min(std::ceil(radius * std::numbers::pi), 1e5));
            // About pi x radius chords share the circumference: radius 200 gives 629. The cap of
            // 1e5 is applied before the cast, keeping the count within int.
            for (int k = 0; k < steps; ++k) {
                const double a = 2 * std::numbers::pi * k / steps;
                const double b = 2 * std::numbers::pi * (k + 1) / steps;
                drawClipped(console, box, {cx + radius * std::cos(a), cy - radius * std::sin(a)},
                            {cx + radius * std::cos(b), cy - radius * std::sin(b)});
            }
        }
    }
    if (chart.field.frameShown) {
        const std::array<ChartPlace, 4> corners = frameCornerPlaces(chart);
        for (std::size_t k = 0; k < 4; ++k) {
            const ChartPlace& a = corners[k];
            // The modulo joins the last corner to the first.
            const ChartPlace& b = corners[(k + 1) % 4];
            drawClipped(console, box, {a.column, a.row}, {b.column, b.row});
        }
    }
}

void writeFieldPanel(Console& console, const ChartView& chart) {
    // Rows 18 to 21, or to 20 when the chart's theory is named on rows 21 and 22.
    const std::size_t free = chart.labelsShown && chart.precise != 1 ? panelRows - 1 : panelRows;
    const std::size_t rows = std::min(chart.field.panelLines.size(), free);
    for (std::size_t k = 0; k < rows; ++k) {
        std::string line = chart.field.panelLines[k].substr(0, sidePanelWidth);
        // Padding to the full width lets a shorter line overwrite what a longer one left.
        line.resize(sidePanelWidth, ' ');
        console.locate(static_cast<std::int16_t>(panelRow + k), 1);
        console.writeText(line, false);
    }
}

}  // namespace uf
