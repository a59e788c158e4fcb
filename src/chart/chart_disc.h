#pragma once
// The planet disc: a filled ellipse of horizontal lines, visited in the order of the chart's
// loop while the lines that cannot reach the screen are passed over.
#include <cstdint>
#include <functional>

#include "chart/chart_view.h"

namespace uf {

// One horizontal line of the disc, in pixels, as the loop hands it to drawLine.
struct DiscLine {
    std::int16_t x1 = 0;
    std::int16_t x2 = 0;
    std::int16_t row = 0;
};

using DiscLineVisitor = std::function<void(const DiscLine& line)>;

// The loop y = -hMax; while y <= hMax: the line at height y; y = y + 0.6 / scale, for the
// state's uranusSemiDiameter, polarRatio, scale and frame. Visits, in loop order, every line
// whose row can be on the 640x480 screen; the others are passed over without changing the values
// y takes. A negative or NaN scale visits nothing; where the sum stops growing before the end,
// the line there is visited once and the loop stops. Lines with a NaN coordinate (a scale of 0
// or infinity) are not visited.
void forEachDiscLine(const ChartView& chart, const DiscLineVisitor& visit);

}  // namespace uf
