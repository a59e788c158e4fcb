#include "chart/labels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "chart/chart_colours.h"
#include "chart/markers.h"
#include "chart/orientation.h"
#include "console/label_font.h"
#include "numbers/number_text.h"

namespace uf {
namespace {

constexpr std::int16_t backgroundColour = 0;

// The eight sides of a marker, counter-clockwise on the screen from the right (x right, y down).
constexpr std::array<std::array<int, 2>, 8> sides = {
    {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

// Arrows of 5x5 pixels pointing along the eight sides (bit 4 the leftmost pixel of a row).
constexpr int arrowSize = 5;
constexpr std::array<std::array<unsigned char, arrowSize>, 8> arrows = {{
    {0x04, 0x02, 0x1F, 0x02, 0x04},  // right
    {0x0F, 0x03, 0x05, 0x09, 0x10},  // upper right
    {0x04, 0x0E, 0x15, 0x04, 0x04},  // up
    {0x1E, 0x18, 0x14, 0x12, 0x01},  // upper left
    {0x04, 0x08, 0x1F, 0x08, 0x04},  // left
    {0x01, 0x12, 0x14, 0x18, 0x1E},  // lower left
    {0x04, 0x04, 0x15, 0x0E, 0x04},  // down
    {0x10, 0x09, 0x05, 0x03, 0x0F},  // lower right
}};

// The gap between an edge label's initial and its arrow, pixels.
constexpr int edgeGap = 2;
// How far along the edge an edge label may be slid from its place, and in what steps (pixels).
constexpr int edgeSlide = 12;
constexpr int edgeSlideStep = 3;

// The compass: its arrows' origin this far inside the box's lower left corner, their length, and
// the distance from an arrow's tip to the centre of its letter (pixels).
constexpr int compassInset = 24;
constexpr int compassLength = 11;
constexpr int compassLetterDistance = 6;

bool boxFree(const PixelBox& box, const PixelFree& isFree) {
    for (int y = box.top - 1; y <= box.bottom + 1; ++y)
        for (int x = box.left - 1; x <= box.right + 1; ++x)
            if (!isFree(x, y))
                return false;
    return true;
}

// Inside the frame lines and black.
bool chartPixelFree(const Console& console, const ChartFrame& frame, int x, int y) {
    return x > frame.left && x < frame.right && y > frame.top && y < frame.bottom &&
           console.getPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) ==
               backgroundColour;
}

void paint(Console& console, ChartView& chart, int x, int y, std::int16_t colour) {
    const auto px = static_cast<std::int16_t>(x);
    const auto py = static_cast<std::int16_t>(y);
    console.setPixel(px, py, colour);
    chart.overlay.push_back({px, py, colour});
}

// The ink of an initial with its ink box's top left pixel at (left, top).
void paintInitial(Console& console, ChartView& chart, char initial, int left, int top,
                  std::int16_t colour) {
    const PixelBox ink = glyphInk(initial);
    const unsigned char* glyph = labelFont[static_cast<unsigned char>(initial) & 0x7F];
    for (int r = ink.top; r <= ink.bottom; ++r)
        for (int c = ink.left; c <= ink.right; ++c)
            if ((glyph[r] & (0x80 >> c)) != 0)
                paint(console, chart, left + c - ink.left, top + r - ink.top, colour);
}

// The index in `sides` of the side nearest the direction (dx right, dy down).
int sideOf(double dx, double dy) {
    const double eighths = std::atan2(-dy, dx) / (std::numbers::pi / 4);
    const int k = static_cast<int>(std::lround(eighths));
    return ((k % 8) + 8) % 8;
}

// The satellite's place on the screen before rounding, as placeSatelliteMarkers finds it.
ChartPlace satellitePlace(const ChartView& chart, const SkyToPixel& toPixel, int i) {
    const ChartOffset& satellite = chart.satellites[i];
    return placeOnChart(toPixel, satellite.x, satellite.y, chart.uranusSemiDiameter);
}

// A line of the compass from (x0, y0) to (x1, y1) (pixels, before rounding), painted only on free
// pixels.
void paintCompassLine(Console& console, ChartView& chart, double x0, double y0, double x1,
                      double y1, std::int16_t colour) {
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))));
    for (int k = 0; k <= steps; ++k) {
        const double t = steps == 0 ? 0 : static_cast<double>(k) / steps;
        const int x = static_cast<int>(std::lround(x0 + t * (x1 - x0)));
        const int y = static_cast<int>(std::lround(y0 + t * (y1 - y0)));
        if (chartPixelFree(console, chart.frame, x, y))
            paint(console, chart, x, y, colour);
    }
}

// One arrow of the compass from its origin along the unit direction (ux right, uy down), with its
// head and letter.
void paintCompassArrow(Console& console, ChartView& chart, double ox, double oy, double ux,
                       double uy, char letter, std::int16_t colour) {
    const double tipX = ox + compassLength * ux;
    const double tipY = oy + compassLength * uy;
    paintCompassLine(console, chart, ox, oy, tipX, tipY, colour);
    // The head: two strokes of 3 pixels back from the tip, 40 degrees either side.
    constexpr double headLength = 3;
    const double c = std::cos(40 * std::numbers::pi / 180);
    const double s = std::sin(40 * std::numbers::pi / 180);
    for (const double side : {1.0, -1.0}) {
        const double bx = -(ux * c - side * uy * s);
        const double by = -(uy * c + side * ux * s);
        paintCompassLine(console, chart, tipX, tipY, tipX + headLength * bx, tipY + headLength * by,
                         colour);
    }
    const PixelBox ink = glyphInk(letter);
    const int width = ink.right - ink.left + 1;
    const int height = ink.bottom - ink.top + 1;
    const int left =
        static_cast<int>(std::lround(tipX + compassLetterDistance * ux - (width - 1) / 2.0));
    const int top =
        static_cast<int>(std::lround(tipY + compassLetterDistance * uy - (height - 1) / 2.0));
    const PixelBox box{left, top, left + width - 1, top + height - 1};
    const PixelFree isFree = [&](int x, int y) {
        return chartPixelFree(console, chart.frame, x, y);
    };
    if (boxFree(box, isFree))
        paintInitial(console, chart, letter, left, top, colour);
}

// North and east on the screen, as unit directions (x right, y down): the directions of the
// offsets north (0, 1) and east (-1, 0) of a chart not turned, taken through the chart's half
// turn, turn and mirror.
void drawCompass(Console& console, ChartView& chart) {
    const SkyToPixel toPixel = skyToPixelOf(chart);
    const double sign = chartHalfTurn(chart) == 1 ? -1 : 1;
    const double unit = 1 / (chart.scale * chart.uranusSemiDiameter);
    const ChartPlace centre = placeOnChart(toPixel, 0, 0, chart.uranusSemiDiameter);
    const ChartPlace north = placeOnChart(toPixel, 0, sign * unit, chart.uranusSemiDiameter);
    const ChartPlace east = placeOnChart(toPixel, -sign * unit, 0, chart.uranusSemiDiameter);
    const double ox = chart.frame.left + compassInset;
    const double oy = chart.frame.bottom - compassInset;
    const std::int16_t colour = compassColourOf(chart);
    for (const auto& [place, letter] : {std::pair{north, 'N'}, std::pair{east, 'E'}}) {
        const double dx = place.column - centre.column;
        const double dy = place.row - centre.row;
        const double length = std::hypot(dx, dy);
        if (!(length > 0) || !std::isfinite(length))
            continue;
        paintCompassArrow(console, chart, ox, oy, dx / length, dy / length, letter, colour);
    }
}

bool compassWanted(const ChartView& chart) {
    return chart.zenithUp || chart.mirrored == 1 || chartRotationDegrees(chart) != 0;
}

}  // namespace

PixelBox glyphInk(char initial) {
    const unsigned char* glyph = labelFont[static_cast<unsigned char>(initial) & 0x7F];
    PixelBox ink{labelFontWidth, labelFontHeight, -1, -1};
    for (int r = 0; r < labelFontHeight; ++r)
        for (int c = 0; c < labelFontWidth; ++c)
            if ((glyph[r] & (0x80 >> c)) != 0) {
                ink.left = std::min(ink.left, c);
                ink.right = std::max(ink.right, c);
                ink.top = std::min(ink.top, r);
                ink.bottom = std::max(ink.bottom, r);
            }
    if (ink.right < 0)
        return PixelBox{0, 0, 0, 0};  // a blank: one pixel
    return ink;
}

std::optional<PixelBox> placeLabel(int markerX, int markerY, double awayX, double awayY, int width,
                                   int height, const PixelFree& isFree) {
    const double away = std::hypot(awayX, awayY);
    std::array<double, 8> closeness{};
    std::array<int, 8> order{};
    for (int k = 0; k < 8; ++k) {
        order[k] = k;
        const double along = std::hypot(sides[k][0], sides[k][1]);
        closeness[k] = away > 0 && std::isfinite(away)
                           ? (sides[k][0] * awayX + sides[k][1] * awayY) / (along * away)
                           : 0;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return closeness[a] > closeness[b] + 1e-12; });
    for (const int k : order) {
        const int ux = sides[k][0];
        const int uy = sides[k][1];
        for (int gap = 2; gap <= labelMaxGap; ++gap) {
            PixelBox box;
            box.left = ux > 0   ? markerX + gap
                       : ux < 0 ? markerX - gap - width + 1
                                : markerX - (width - 1) / 2;
            box.top = uy > 0   ? markerY + gap
                      : uy < 0 ? markerY - gap - height + 1
                               : markerY - (height - 1) / 2;
            box.right = box.left + width - 1;
            box.bottom = box.top + height - 1;
            if (boxFree(box, isFree))
                return box;
        }
    }
    return std::nullopt;
}

std::optional<PixelBox> placeEdgeLabel(const ChartFrame& frame, double dx, double dy, int width,
                                       int height, const PixelFree& isFree) {
    if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0))
        return std::nullopt;
    // The box's left and top edges may range over these (a free pixel and the tick row between
    // the box and the frame line).
    const double minLeft = frame.left + 3;
    const double maxLeft = frame.right - 3 - (width - 1);
    const double minTop = frame.top + 3;
    const double maxTop = frame.bottom - 3 - (height - 1);
    if (maxLeft < minLeft || maxTop < minTop)
        return std::nullopt;
    // The box's centre goes from the planet's centre along (dx, dy) until it meets that range.
    const double halfWidth = (width - 1) / 2.0;
    const double halfHeight = (height - 1) / 2.0;
    const double cx = frame.centreX;
    const double cy = frame.centreY;
    double t = INFINITY;
    bool onSide = false;  // met the left or right edge
    if (dx != 0) {
        const double tx = ((dx > 0 ? maxLeft : minLeft) + halfWidth - cx) / dx;
        if (tx < t) {
            t = tx;
            onSide = true;
        }
    }
    if (dy != 0) {
        const double ty = ((dy > 0 ? maxTop : minTop) + halfHeight - cy) / dy;
        if (ty < t) {
            t = ty;
            onSide = false;
        }
    }
    if (!(t > 0) || !std::isfinite(t))
        return std::nullopt;
    const double left = std::clamp(cx + t * dx - halfWidth, minLeft, maxLeft);
    const double top = std::clamp(cy + t * dy - halfHeight, minTop, maxTop);
    for (int slide = 0; slide <= edgeSlide; slide += edgeSlideStep) {
        for (const int sign : {1, -1}) {
            if (slide == 0 && sign < 0)
                continue;
            double l = left;
            double tp = top;
            if (onSide)
                tp = std::clamp(top + sign * slide, minTop, maxTop);
            else
                l = std::clamp(left + sign * slide, minLeft, maxLeft);
            PixelBox box;
            box.left = static_cast<int>(std::lround(l));
            box.top = static_cast<int>(std::lround(tp));
            box.right = box.left + width - 1;
            box.bottom = box.top + height - 1;
            if (boxFree(box, isFree))
                return box;
        }
    }
    return std::nullopt;
}

void drawLabels(Console& console, ChartView& chart, const ReferenceData& data) {
    if (!chart.labelsShown)
        return;
    const ChartFrame& frame = chart.frame;
    const PixelFree isFree = [&](int x, int y) { return chartPixelFree(console, frame, x, y); };
    if (compassWanted(chart))
        drawCompass(console, chart);
    const SkyToPixel toPixel = skyToPixelOf(chart);
    for (int i = 0; i < satelliteCount; ++i) {
        const ChartPlace place = satellitePlace(chart, toPixel, i);
        if (!std::isfinite(place.column) || !std::isfinite(place.row))
            continue;
        const char initial = data.satellites[i].name.empty() ? '?' : data.satellites[i].name[0];
        const PixelBox ink = glyphInk(initial);
        const int width = ink.right - ink.left + 1;
        const int height = ink.bottom - ink.top + 1;
        const std::int16_t colour = satelliteColourOf(chart, data, i);
        const double dx = place.column - frame.centreX;
        const double dy = place.row - frame.centreY;
        const int x = roundToInt(place.column);
        const int y = roundToInt(place.row);
        if (x >= frame.left && x <= frame.right && y >= frame.top && y <= frame.bottom) {
            if (satelliteHidden(chart, i))
                continue;  // no marker to name: the satellite is behind the planet
            const std::optional<PixelBox> box = placeLabel(x, y, dx, dy, width, height, isFree);
            if (box)
                paintInitial(console, chart, initial, box->left, box->top, colour);
            continue;
        }
        // Beyond the box: the initial and an arrow the way the satellite lies, the arrow on the
        // side of the initial toward it.
        const int edgeWidth = width + edgeGap + arrowSize;
        const int edgeHeight = std::max(height, arrowSize);
        const std::optional<PixelBox> box =
            placeEdgeLabel(frame, dx, dy, edgeWidth, edgeHeight, isFree);
        if (!box)
            continue;
        const bool arrowRight = dx >= 0;
        const int initialLeft = arrowRight ? box->left : box->right - width + 1;
        const int arrowLeft = arrowRight ? box->right - arrowSize + 1 : box->left;
        paintInitial(console, chart, initial, initialLeft, box->top + (edgeHeight - height) / 2,
                     colour);
        const auto& arrow = arrows[static_cast<std::size_t>(sideOf(dx, dy))];
        const int arrowTop = box->top + (edgeHeight - arrowSize) / 2;
        for (int r = 0; r < arrowSize; ++r)
            for (int c = 0; c < arrowSize; ++c)
                if ((arrow[r] & (0x10 >> c)) != 0)
                    paint(console, chart, arrowLeft + c, arrowTop + r, colour);
    }
}

void eraseLabels(Console& console, ChartView& chart) {
    for (auto it = chart.overlay.rbegin(); it != chart.overlay.rend(); ++it)
        if (console.getPixel(it->x, it->y) == it->colour)
            console.setPixel(it->x, it->y, backgroundColour);
    chart.overlay.clear();
}

void forgetLabels(ChartView& chart) {
    chart.overlay.clear();
}

}  // namespace uf
