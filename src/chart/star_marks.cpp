#include "chart/star_marks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "chart/markers.h"
#include "chart/orientation.h"
#include "numbers/decimal_conversion.h"
#include "numbers/number_text.h"

namespace uf {
namespace {

constexpr std::int16_t backgroundColour = 0;
constexpr std::int16_t starCountRow = 24;  // below the precise chart's line on row 22
constexpr std::size_t sidePanelWidth = 22;

// The colour of a pixel on the screen, read straight from the raster: the crosses read some
// twenty pixels a star every pass.
std::int16_t pixelAt(const Console& console, std::int16_t x, std::int16_t y) {
    return console.raster()[static_cast<std::size_t>(y) * screenWidth + x];
}

// Calls visit(x, y) for the arm pixels of the mark that lie inside the plot box, within its frame
// line, and on the screen.
template <typename Visit>
void forEachArmPixel(const StarMark& mark, const ChartFrame& frame, Visit visit) {
    constexpr int dx[4] = {1, -1, 0, 0};
    constexpr int dy[4] = {0, 0, 1, -1};
    for (int k = 1; k <= mark.arm; ++k) {
        for (int d = 0; d < 4; ++d) {
            const int x = mark.x + dx[d] * k;
            const int y = mark.y + dy[d] * k;
            if (x > frame.left && x < frame.right && y > frame.top && y < frame.bottom && x >= 0 &&
                x < screenWidth && y >= 0 && y < screenHeight)
                visit(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
        }
    }
}

// Gives the pixels of the crosses drawn by the previous pass back the background, where they
// still show the star colour (a grid drawn since, or anything else, stays).
void eraseStarMarks(Console& console, ChartView& chart) {
    for (const StarMark& mark : chart.starMarks) {
        forEachArmPixel(mark, chart.frame, [&](std::int16_t x, std::int16_t y) {
            if (pixelAt(console, x, y) == starColour)
                console.setPixel(x, y, backgroundColour);
        });
    }
    chart.starMarks.clear();
}

void drawStars(Console& console, ChartView& chart) {
    const ChartFrame& frame = chart.frame;
    const SkyToPixel toPixel = skyToPixelOf(chart);
    for (StarPlot& star : chart.stars) {
        star.drawn = false;
        if (!(star.magnitude <= chart.starLimit))
            continue;
        // Offsets in planet radii, as the markers have them.
        const ChartPlace place = placeOnChart(toPixel, star.x, star.y, chart.uranusSemiDiameter);
        // Behind the disc: the star is hidden, arms and all. The disc is not turned with the
        // chart, so the test takes the turned offset.
        const double polar = place.up * chart.polarRatio;
        if (place.across * place.across + polar * polar <= 1)
            continue;
        const ChartPixel centre{roundToInt(place.column), roundToInt(place.row)};
        if (centre.x <= frame.left || centre.x >= frame.right || centre.y <= frame.top ||
            centre.y >= frame.bottom)
            continue;
        star.pixelX = centre.x;
        star.pixelY = centre.y;
        star.drawn = true;
        const StarMark mark{centre.x, centre.y, starArm(star.magnitude)};
        forEachArmPixel(mark, frame, [&](std::int16_t x, std::int16_t y) {
            if (pixelAt(console, x, y) == backgroundColour)
                console.setPixel(x, y, starColour);
        });
        chart.starMarks.push_back(mark);
    }
}

std::string panelLine(const std::string& text) {
    std::string line = text.substr(0, sidePanelWidth);
    line.resize(sidePanelWidth, ' ');
    return line;
}

}  // namespace

std::int16_t starArm(double magnitude) {
    if (magnitude < 9)
        return 3;
    if (magnitude < 12)
        return 2;
    return 1;
}

void plotStarsAndSatellites(Console& console, ChartView& chart, const ReferenceData& data) {
    placeSatelliteMarkers(chart);
    if (chart.trailsOn == 0)
        for (int i = satelliteCount - 1; i >= 0; --i)
            eraseSatelliteMarker(console, chart, i);
    eraseStarMarks(console, chart);
    drawStars(console, chart);
    for (int i = 0; i < satelliteCount; ++i)
        drawSatelliteMarker(console, chart, data, i);
}

void drawStarCount(Console& console, ChartView& chart) {
    std::size_t shown = 0;
    for (const StarPlot& star : chart.stars)
        shown += star.drawn ? 1 : 0;
    // How deep the stars near the planet go, which may be far short of the limit asked for.
    const double faintest = chart.starsFaintestNear;
    const std::string depth = std::isfinite(faintest)
                                  ? "to mag " + fixedText(faintest, 1) +
                                        (chart.starFileLoaded ? ", your file" : ", built-in")
                                  : "no stars near";
    const std::string text = panelLine("Stars shown: " + std::to_string(shown)) + panelLine(depth);
    if (text == chart.starCountText)
        return;
    console.locate(starCountRow, 1);
    console.writeText(text.substr(0, sidePanelWidth), true);
    console.writeText(text.substr(sidePanelWidth), false);
    chart.starCountText = text;
}

void forgetStarCount(ChartView& chart) {
    chart.starCountText.clear();
    chart.panelText.clear();
}

}  // namespace uf
