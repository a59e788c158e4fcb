#pragma once
// How the chart lies on the screen: the half turn of a south-up chart, any further turn of the
// chart about the planet's centre (an instrument or camera turned to the sky), the left-right
// mirror of a star diagonal, and the one conversion from an offset on the chart to a pixel that
// everything placed on the sky goes through (ring outline, satellite markers and their trails,
// field stars). Text, frame, ticks and grid are not turned.
#include <cstdint>
#include <string>

#include "chart/chart_view.h"

namespace uf {

// The turn of the chart about the planet's centre beyond the south-up half turn, clockwise on
// the screen: an offset (x right, y up) goes to (x cos + y sin, y cos - x sin).
struct ChartTurn {
    bool turned = false;  // false: offsets go to pixels exactly as on a chart that is not turned
    double cosine = 1;
    double sine = 0;
};

// What the conversion of an offset to a pixel depends on, taken from the chart view.
struct SkyToPixel {
    ChartTurn turn;
    double scale = 0;           // pixels per chart unit
    double centreX = 0;         // pixel column of the planet's centre
    double centreY = 0;         // pixel row of the planet's centre
    double yAspect = 0;         // applied to every vertical offset
    std::int16_t mirrored = 0;  // 1: columns reflected about centreX after the turn
};

// An offset placed on the screen.
struct ChartPlace {
    double across = 0;  // the turned offset, right of the centre before the mirror (input units)
    double up = 0;      // the turned offset, above the centre
    double column = 0;  // pixel column before rounding
    double row = 0;     // pixel row before rounding
};

struct ChartPixel {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// The turn of the chart, in degrees clockwise on the screen (the direction `degrees` from north
// through east ends up pointing up), reduced to 0 <= degrees < 360; the view's rotation plus 180
// when it is south up.
double chartRotationDegrees(const ChartView& chart);

// The half turn (1) or none (0) that offsets on the chart take in their polar form, where the
// south-up chart turns them: the view's southUp, flipped when the rotation is exactly a half turn,
// so that a rotation of 180 degrees gives the south-up chart and its pixels exactly.
std::int16_t chartHalfTurn(const ChartView& chart);

// The turn left after that half turn: none when the rotation is a whole or a half turn.
ChartTurn chartTurn(const ChartView& chart);

// The conversion for the chart view's turn, mirror, scale and frame.
SkyToPixel skyToPixelOf(const ChartView& chart);

// Given an offset from the planet's centre on the chart before the turn (x right, y up, after
// the half turn), in units of `unit` chart units; returns it turned, then mirrored and scaled to
// a pixel: column = x' scale unit + centreX (reflected about centreX when mirrored) and row =
// centreY - y' scale yAspect unit. Not turned, x' = x and y' = y, and the arithmetic is that of
// the chart without any turn, operation for operation.
ChartPlace placeOnChart(const SkyToPixel& view, double x, double y, double unit);

// placeOnChart rounded to the nearest pixel (roundToInt).
ChartPixel pixelOnChart(const SkyToPixel& view, double x, double y, double unit);

// The status line's orientation: "NORTH IS UP", "EAST IS UP", "SOUTH IS UP", "WEST IS UP" for
// the quarter turns, otherwise "PA 30 IS UP" (position angle up, one decimal at most); mirrored
// "NORTH UP, MIRROR", ..., "PA 30 UP, MIRROR"; on a chart turned to the zenith "ZENITH UP" or,
// south up, "ZENITH DOWN" (", MIRROR" added when mirrored). At most 19 characters.
std::string orientationLabel(const ChartView& chart);

}  // namespace uf
