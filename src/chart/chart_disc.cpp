#include "chart/chart_disc.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/chart_running_sum.h"
#include "console/console.h"
#include "numbers/number_text.h"

namespace uf {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// 1.01 and 0.6 in single precision, widened.
constexpr double halfHeightFactor = 1.0099999904632568;
constexpr double lineSpacing = 0.6000000238418579;  // pixels between lines

// Rows by which the screen is widened before a line counts as off it (covers the rounding).
constexpr double rowMargin = 2;
// Relative size of the rounding errors of a row, taken generously.
constexpr double rowError = 0x1p-45;

}  // namespace

void forEachDiscLine(const ChartView& chart, const DiscLineVisitor& visit) {
    const double r = chart.uranusSemiDiameter;
    const double k = chart.polarRatio;
    const double s = chart.scale;
    const ChartFrame& frame = chart.frame;
    const double hMax = r / (halfHeightFactor * k);
    const double h = lineSpacing / s;
    // With a negative step the counted loop runs while y >= hMax, never from -hMax; a NaN
    // step gives NaN lines.
    if (!(h >= 0) || std::signbit(h))
        return;

    // Heights whose row can be on the screen: centreY - y x scale x yAspect in -2 ... 481.
    double low = -infinity, high = infinity;
    const double rowScale = s * frame.yAspect;
    if (rowScale > 0 || rowScale < 0) {
        const double a = (frame.centreY - (screenHeight - 1 + rowMargin)) / rowScale;
        const double b = (frame.centreY + rowMargin) / rowScale;
        const double noise = rowError * (std::max(std::fabs(a), std::fabs(b)) +
                                         (std::fabs(frame.centreY) + 1024) / std::fabs(rowScale));
        low = std::min(a, b) - noise;
        high = std::max(a, b) + noise;
    }

    const auto lineAt = [&](double y) {
        const double w = std::sqrt(r * r - y * y * k * k);
        const double left = frame.centreX - w * s;
        const double right = w * s + frame.centreX;
        const double row = frame.centreY - y * s * frame.yAspect;
        if (std::isnan(left) || std::isnan(right) || std::isnan(row))
            return;
        visit(DiscLine{roundToInt(left), roundToInt(right), roundToInt(row)});
    };

    double y = -hMax;
    while (y <= hMax) {
        if (y > high)
            return;  // every later line lies beyond the screen as well
        const double next = y + h;
        if (next == y) {
            // The sum no longer grows: the loop would draw this line for ever.
            lineAt(y);
            return;
        }
        if (next <= low) {
            // Pass over the lines before the screen to the last value at most `low`.
            const double skipped = advanceRunningSum(y, h, low);
            if (skipped > y) {
                y = skipped;
                continue;
            }
        }
        lineAt(y);
        y = next;
    }
}

}  // namespace uf
