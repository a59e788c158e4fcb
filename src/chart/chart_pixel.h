#pragma once
// The chart's conversion of an offset from the planet's centre to a pixel, shared by the
// satellite markers and the field stars so that the same place on the sky gives the same pixel.
#include <cstdint>

#include "chart/chart_mirror.h"
#include "chart/chart_view.h"
#include "numbers/number_text.h"

namespace uf {

struct ChartPixel {
    std::int16_t x = 0;  // column
    std::int16_t y = 0;  // row
};

// The pixel of the offset (x right, y up the chart, planet equatorial radii) for the view's
// scale, frame and mirror: x x scale x uranusSemiDiameter + centreX and centreY - y x scale x
// yAspect x uranusSemiDiameter, the products taken from left to right, each rounded to the
// nearest pixel (ties to even).
inline ChartPixel chartPixelOf(const ChartView& chart, double x, double y) {
    const ChartFrame& frame = chart.frame;
    double column = x * chart.scale * chart.uranusSemiDiameter + frame.centreX;
    if (chart.mirrored == 1)
        column = mirroredColumn(column, frame.centreX);
    return ChartPixel{
        roundToInt(column),
        roundToInt(frame.centreY - y * chart.scale * frame.yAspect * chart.uranusSemiDiameter)};
}

}  // namespace uf
