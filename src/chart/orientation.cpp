/*
 * Turns the view's rotation, south-up flag and mirror into pixel positions and into the status
 * line's wording. The rotation is split in two: a half turn, which the offsets must already
 * contain when they arrive here, and any other angle, which placeOnChart applies itself. A
 * SkyToPixel is a copy of the view's settings, so it must be taken again after the chart's turn,
 * scale or frame changes.
 */
#include "chart/orientation.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "chart/chart_mirror.h"
#include "data/constants.h"
#include "numbers/number_text.h"

namespace uf {
namespace {

constexpr double fullTurn = 360;  // degrees
constexpr double halfTurn = 180;

// Given degrees; returns them reduced to 0 <= degrees < 360 (0 for a value that is not finite).
double reducedDegrees(double degrees) {
    if (!std::isfinite(degrees))
        return 0;
    // The remainder keeps the sign of its input: -450 gives -90, which the next step brings to
    // 270.
    double reduced = std::fmod(degrees, fullTurn);
    if (reduced < 0)
        reduced = reduced + fullTurn;
    if (reduced >= fullTurn)
        reduced = 0;  // a tiny negative value whose sum with 360 rounds to 360
    return reduced;
}

}  // namespace

double chartRotationDegrees(const ChartView& chart) {
    // Reduced before the half turn is added: beside a rotation of 1e300 degrees the 180 would
    // be lost.
    return reducedDegrees(reducedDegrees(chart.rotation) + (chart.southUp == 1 ? halfTurn : 0));
}

// South up and a rotation of 180 cancel out, giving 0. The comparison is exact, so 180.5 is no
// half turn here and is left whole to chartTurn.
std::int16_t chartHalfTurn(const ChartView& chart) {
    const bool southUp = chart.southUp == 1;
    const bool halfTurned = reducedDegrees(chart.rotation) == halfTurn;
    return southUp != halfTurned ? 1 : 0;
}

ChartTurn chartTurn(const ChartView& chart) {
    const double degrees = reducedDegrees(chart.rotation);
    ChartTurn turn;
    if (degrees == 0 || degrees == halfTurn)
        return turn;
    turn.turned = true;
    // Quarter turns get exact values, since the computed cosine of 90 degrees is a tiny number
    // rather than 0 and could tip a pixel's rounding. At 90, the offset (-1, 0), east, goes to (0,
    // 1), straight up.
    if (degrees == 90) {
        turn.cosine = 0;
        turn.sine = 1;
    } else if (degrees == 270) {
        turn.cosine = 0;
        turn.sine = -1;
    } else {
        const double radians = degrees * (std::numbers::pi / halfTurn);
        turn.cosine = std::cos(radians);
        turn.sine = std::sin(radians);
    }
    return turn;
}

SkyToPixel skyToPixelOf(const ChartView& chart) {
    SkyToPixel view;
    view.turn = chartTurn(chart);
    view.scale = chart.scale;
    view.centreX = chart.frame.centreX;
    view.centreY = chart.frame.centreY;
    view.yAspect = chart.frame.yAspect;
    view.mirrored = chart.mirrored;
    return view;
}

ChartPlace placeOnChart(const SkyToPixel& view, double x, double y, double unit) {
    ChartPlace place;
    place.across = x;
    place.up = y;
    if (view.turn.turned) {
        place.across = x * view.turn.cosine + y * view.turn.sine;
        place.up = y * view.turn.cosine - x * view.turn.sine;
    }
    // The mirror acts on the finished column and leaves across as it was: with centreX 400, scale
    // 2 and unit 10, an across of 3 gives column 460, mirrored 340.
    place.column = place.across * view.scale * unit + view.centreX;
    if (view.mirrored == 1)
        place.column = mirroredColumn(place.column, view.centreX);
    place.row = view.centreY - place.up * view.scale * view.yAspect * unit;
    return place;
}

ChartPixel pixelOnChart(const SkyToPixel& view, double x, double y, double unit) {
    const ChartPlace place = placeOnChart(view, x, y, unit);
    return ChartPixel{roundToInt(place.column), roundToInt(place.row)};
}

std::string orientationLabel(const ChartView& chart) {
    const double degrees = chartRotationDegrees(chart);
    const bool mirrored = chart.mirrored == 1;
    // Zenith wording takes precedence over the angle, which is then not shown.
    if (chart.zenithUp) {
        const std::string zenith = chart.southUp == 1 ? "ZENITH DOWN" : "ZENITH UP";
        return mirrored ? zenith + ", MIRROR" : zenith;
    }
    if (degrees == 0 || degrees == halfTurn) {
        const int orientation = degrees == halfTurn ? 1 : 0;
        return mirrored ? mirroredOrientationText[orientation] : chart.orientationText[orientation];
    }
    std::string up;
    if (degrees == 90) {
        up = "EAST";
    } else if (degrees == 270) {
        up = "WEST";
    } else {
        char text[16];
        if (degrees == std::floor(degrees))
            std::snprintf(text, sizeof text, "PA %.0f", degrees);
        else
            std::snprintf(text, sizeof text, "PA %.1f", degrees);
        up = text;
        // Rounded to a tenth first, then reduced: 359.96 degrees is "PA 0.0", not "PA 360.0".
        if (up == "PA 360.0")
            up = "PA 0.0";
    }
    return up + (mirrored ? " UP, MIRROR" : " IS UP");
}

}  // namespace uf
