#pragma once
// The satellites' labels: each satellite's initial in the small label font beside its marker, in
// its legend colour; a satellite off the chart named at the edge of the box, with an arrow the way
// it lies; and, on a chart turned, mirrored or turned to the zenith, a compass of two short arrows
// marked N and E in the box's lower left corner. A label covers only the chart's black background
// and keeps a pixel of it free all round, so it never lies over the disc, the ring, the grid, a
// marker, a trail, a star's cross or another label; where no place near its marker is free it is
// left out. What the labels and the compass paint is given back to the background by the next
// pass, so that they leave nothing behind.
#include <cstdint>
#include <functional>
#include <optional>

#include "chart/chart_view.h"
#include "console/console.h"
#include "data/reference_data.h"

namespace uf {

// A rectangle of pixels, edges included.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Whether a label may cover the pixel (x, y).
using PixelFree = std::function<bool(int x, int y)>;

// The farthest a label's box lies from its marker: gaps of 2 to labelMaxGap pixels are tried.
inline constexpr int labelMaxGap = 4;

// Given a marker's pixel, the direction away from the planet's centre on the screen (awayX right,
// awayY down; both 0 puts the right side first), the label's width and height in pixels and which
// pixels are free; returns the box of the label on the first side of the marker whose box, with a
// margin of one pixel all round, is free: the eight sides (right, upper right, up, ...) taken in
// the order of their angle from the direction away from the planet, each at gaps of 2 to
// labelMaxGap pixels between the marker and the box. Nothing when no side is free.
std::optional<PixelBox> placeLabel(int markerX, int markerY, double awayX, double awayY, int width,
                                   int height, const PixelFree& isFree);

// Given the plot box (its frame lines), the planet's centre, the direction (dx right, dy down,
// pixels) toward a satellite beyond the box, the size of its edge label and which pixels are free;
// returns the box of the label just inside the frame where the line from the centre in that
// direction meets it, or slid along the edge by up to 12 pixels where that is taken; nothing when
// no such place is free or the direction is not a number.
std::optional<PixelBox> placeEdgeLabel(const ChartFrame& frame, double dx, double dy, int width,
                                       int height, const PixelFree& isFree);

// Given an initial (ASCII); returns the box its ink covers in a label-font cell whose top left
// pixel is (0, 0).
PixelBox glyphInk(char initial);

// One pass's labels, after the markers are drawn: the satellites' initials (the first letter of
// each name), the edge labels of those off the chart, and the compass when the chart is turned,
// mirrored or zenith-up. Each pixel painted is kept in chart.overlay. Nothing without
// chart.labelsShown.
void drawLabels(Console& console, ChartView& chart, const ReferenceData& data);

// Gives the pixels the last drawLabels painted back the background where they still show the
// colour painted (a grid drawn over them since stays), and forgets them. The first thing of a pass.
void eraseLabels(Console& console, ChartView& chart);

// Forgets the pixels painted without touching the screen: after the chart is drawn afresh.
void forgetLabels(ChartView& chart);

}  // namespace uf
