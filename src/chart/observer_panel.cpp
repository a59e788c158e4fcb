#include "chart/observer_panel.h"

#include <cmath>
#include <cstdio>

#include "chart/orientation.h"
#include "ephemeris/planet_geometry.h"
#include "numbers/decimal_conversion.h"
#include "optics/visibility.h"
#include "sky/satellites_at.h"

namespace uf {
namespace {

constexpr std::int16_t timeRow = 23;        // below the precise chart's line on row 22
constexpr std::int16_t satelliteRow = 26;   // below the star count on rows 24 and 25
constexpr std::size_t sidePanelWidth = 22;  // columns left of the plot box
constexpr std::int16_t instantRow = 5;      // between the legend and the chart box
constexpr std::size_t instantWidth = 79;    // the row but its last column, so nothing wraps

std::string panelLine(const std::string& text) {
    std::string line = text.substr(0, sidePanelWidth);
    line.resize(sidePanelWidth, ' ');
    return line;
}

// A number to `decimals` decimals at most, trailing zeros and point dropped, with its sign.
std::string signedShortest(double value, int decimals) {
    std::string text = fixedText(std::fabs(value), decimals);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    if (text == "0")
        return text;
    return (value < 0 ? "-" : "+") + text;
}

}  // namespace

std::string timeRunningText(const TimeRunning& time) {
    if (time.followingClock)
        return time.fromStart ? "AT THE CLOCK'S RATE" : "FOLLOWING THE CLOCK";
    std::string text;
    if (!std::isfinite(time.stepHours))
        text = "STEP --";
    else if (time.stepHours != 0 && std::fabs(time.stepHours) < 0.01)
        text = "STEP " + signedShortest(time.stepHours * 3600, 2) + " S";
    else
        text = "STEP " + signedShortest(time.stepHours, 4) + " H";
    return time.paused ? text + ", PAUSED" : text;
}

std::string satelliteSeparationText(const ChartView& chart, const ReferenceData& data, int i) {
    std::string name = data.satellites[i].name;
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    // Offsets on the sky: west is +x on a chart with north up, and a south-up chart has both
    // turned half round.
    const double turn = chartHalfTurn(chart) == 1 ? -1 : 1;
    const double arcsecPerRadius = chart.uranusSemiDiameter / chart.planet.distance;
    const SkyOffset sky{-turn * chart.satellites[i].x * arcsecPerRadius,
                        turn * chart.satellites[i].y * arcsecPerRadius};
    const double separation = separationArcsec(sky);
    const double angle = positionAngleDeg(sky);
    char text[64];
    if (!std::isfinite(separation) || !std::isfinite(angle) || separation >= 1e4) {
        std::snprintf(text, sizeof text, "%-7.7s    --", name.c_str());
    } else {
        // Whole degrees: 359.6 reads 0, as the position angle it is.
        const long degrees = std::lround(angle) % 360;
        if (chart.apertureMm > 0) {
            // With a telescope: whether it shows the satellite, in place of the "PA".
            const std::string_view verdict = visibilityWord(satelliteVisibility(
                chart.apertureMm, chart.seeingArcsec,
                satelliteMagnitude(data.satellites[i], chart.planet), separation,
                uranusMagnitudeAtUnitDistance + chart.planet.distanceModulus,
                chart.uranusSemiDiameter / chart.planet.distance));
            std::snprintf(text, sizeof text, "%-7.7s%5.1f\" %3ld %.4s", name.c_str(), separation,
                          degrees, verdict.data());
        } else {
            std::snprintf(text, sizeof text, "%-7.7s %5.1f\" PA %3ld", name.c_str(), separation,
                          degrees);
        }
    }
    return text;
}

void drawObserverPanel(Console& console, ChartView& chart, const ReferenceData& data,
                       const TimeRunning& time) {
    if (!chart.labelsShown)
        return;
    std::string text = panelLine(timeRunningText(time));
    for (int i = 0; i < satelliteCount; ++i)
        text += panelLine(satelliteSeparationText(chart, data, i));
    std::string instant = time.instantText.substr(0, instantWidth);
    instant.resize(instantWidth, ' ');
    text += instant;
    if (text == chart.panelText)
        return;
    console.locate(timeRow, 1);
    console.writeText(text.substr(0, sidePanelWidth), false);
    for (int i = 0; i < satelliteCount; ++i) {
        console.locate(static_cast<std::int16_t>(satelliteRow + i), 1);
        // No line break: the last row is the screen's, and a break there would scroll it.
        console.writeText(text.substr((i + 1) * sidePanelWidth, sidePanelWidth), false);
    }
    console.locate(instantRow, 1);
    console.writeText(instant, false);
    chart.panelText = std::move(text);
}

}  // namespace uf
