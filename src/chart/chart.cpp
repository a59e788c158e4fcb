#include "chart/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "chart/chart_colours.h"
#include "chart/chart_disc.h"
#include "chart/chart_ring.h"
#include "chart/field_marks.h"
#include "geometry/angles.h"
#include "numbers/number_text.h"

namespace uf {
namespace {

constexpr std::int16_t discColour = 7;
constexpr double segmentsPerChartUnit = 40;  // ringStep = 1 / (scale x 40)

// One half of the ring outline: the segments from t to t + ringStep for t from start while
// t <= end, each drawn from its second point to its first in the ring colour.
void drawRingHalf(Console& console, const ChartView& chart, const RingView& view, double start,
                  double end, double ringStep) {
    forEachRingSegment(view, start, end, ringStep, [&](const RingPoint& at, const RingPoint& next) {
        if (std::isnan(at.column) || std::isnan(at.row) || std::isnan(next.column) ||
            std::isnan(next.row))
            return;  // a point of a zero or infinite scale: there is no line to draw
        console.drawLine(roundToInt(next.column), roundToInt(next.row), roundToInt(at.column),
                         roundToInt(at.row), ringColourOf(chart));
    });
}

// The disc's lines, in colour 7. Consecutive lines on one row overlap (each spans the centre
// column), so they are joined and drawn once: the same pixels, one drawLine per row.
void drawDisc(Console& console, const ChartView& chart) {
    bool pending = false;
    DiscLine joined;
    forEachDiscLine(chart, [&](const DiscLine& line) {
        if (pending && line.row == joined.row) {
            joined.x1 = std::min(joined.x1, line.x1);
            joined.x2 = std::max(joined.x2, line.x2);
            return;
        }
        if (pending)
            console.drawLine(joined.x1, joined.row, joined.x2, joined.row, discColour);
        joined = line;
        pending = true;
    });
    if (pending)
        console.drawLine(joined.x1, joined.row, joined.x2, joined.row, discColour);
}

// The box from (left, top) clockwise back to it, then the tick dots just inside its edges.
void drawFrame(Console& console, const ChartFrame& frame, const ReferenceData& data,
               std::int16_t frameColour) {
    console.drawLine(frame.left, frame.top, frame.right, frame.top, frameColour);
    console.drawLine(frame.right, frame.top, frame.right, frame.bottom, frameColour);
    console.drawLine(frame.right, frame.bottom, frame.left, frame.bottom, frameColour);
    console.drawLine(frame.left, frame.bottom, frame.left, frame.top, frameColour);
    for (std::int16_t x : data.gridX) {
        console.setPixel(x, static_cast<std::int16_t>(frame.top + 1), frameColour);
        console.setPixel(x, static_cast<std::int16_t>(frame.bottom - 1), frameColour);
    }
    for (std::int16_t y : data.gridY) {
        console.setPixel(static_cast<std::int16_t>(frame.left + 1), y, frameColour);
        console.setPixel(static_cast<std::int16_t>(frame.right - 1), y, frameColour);
    }
}

// On a labelled chart the lines stay inside the box, however far the disc and the ring reach at
// a high zoom, so that the text rows and the observer's panel around it stay as they are.
class BoxClip {
  public:
    BoxClip(Console& console, const ChartView& chart) : console_(console) {
        if (chart.labelsShown)
            console.clipLines(chart.frame.left, chart.frame.top, chart.frame.right,
                              chart.frame.bottom);
    }
    ~BoxClip() { console_.clearLineClip(); }
    BoxClip(const BoxClip&) = delete;
    BoxClip& operator=(const BoxClip&) = delete;

  private:
    Console& console_;
};

}  // namespace

void drawChart(Console& console, const ChartView& chart, const ReferenceData& data) {
    console.clearScreen();
    const BoxClip clip(console, chart);
    const double ringStep = 1 / (chart.scale * segmentsPerChartUnit);
    const RingView view = ringViewOf(chart);
    drawRingHalf(console, chart, view, 0, chartPi, ringStep);
    drawDisc(console, chart);
    drawRingHalf(console, chart, view, chartPi, 2 * chartPi, ringStep);
    drawFrame(console, chart.frame, data, frameColourOf(chart));
    drawFieldMarks(console, chart);
}

void drawGridLines(Console& console, const ChartView& chart, const ReferenceData& data) {
    const ChartFrame& frame = chart.frame;
    const std::int16_t frameColour = frameColourOf(chart);
    const BoxClip clip(console, chart);
    for (std::int16_t x : data.gridX)
        console.drawLine(x, frame.top, x, frame.bottom, frameColour);
    for (std::int16_t y : data.gridY)
        console.drawLine(frame.left, y, frame.right, y, frameColour);
}

}  // namespace uf
