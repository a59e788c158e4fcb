#pragma once
// The field of the observer's eyepiece (a circle) or camera (the sensor's frame) on the chart,
// and the side panel's lines about it, from the view's FieldMarks.
#include <array>

#include "chart/chart_view.h"
#include "chart/orientation.h"
#include "console/console.h"

namespace uf {

// The field circle's radius in pixels: its radius on the sky at the planet's distance, at the
// chart's scale.
double fieldCirclePixels(const ChartView& chart);

// The sensor frame's corners on the screen, before rounding: each corner's offset on the sky as
// chart units (x = -east, y = north, times the distance), half turned on a south-up chart, then
// turned, mirrored and scaled as everything on the sky (placeOnChart).
std::array<ChartPlace, 4> frameCornerPlaces(const ChartView& chart);

// Draws the circle and the frame in the field colour, clipped to the chart box.
void drawFieldMarks(Console& console, const ChartView& chart);

// Writes the panel lines on rows 18 to 21 (to 20 on a labelled chart of the chart's theory, which
// names itself on row 21), each padded to the side panel's 22 columns.
void writeFieldPanel(Console& console, const ChartView& chart);

}  // namespace uf
