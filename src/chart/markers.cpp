#include "chart/markers.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "chart/chart_colours.h"
#include "chart/field_marks.h"
#include "chart/orientation.h"
#include "console/date_line.h"
#include "data/constants.h"
#include "ephemeris/planet_geometry.h"
#include "numbers/number_text.h"

namespace uf {
namespace {

constexpr std::int16_t hiddenColour = 7;  // the disc's colour

// Pixel (column, lower row) of each satellite's colour sample in the legend: inside the blank
// cell between "(" and ")" of its block.
struct LegendPlace {
    std::int16_t x;
    std::int16_t y;
};
constexpr std::array<LegendPlace, satelliteCount> legendPlaces = {
    {{83, 39}, {284, 39}, {482, 39}, {83, 55}, {284, 55}}};

constexpr std::array<const char*, 11> keyHelpLines = {
    "<ESC> New Date",  "<B> Backs up",      "<F> Faster",         "<S> Slower",
    "<Z> Zoom in",     "<M> Zoom out",      "<T> Moon trails",    "<R> Resets Scale",
    "<G> Grid Toggle", "<E> Eyepiece View", "Any other key stops"};

// The precise chart's line in the side panel, below the eyepiece view's three result lines.
constexpr std::int16_t preciseNoteRow = 22;
constexpr const char* preciseNote = "PRECISE POSITIONS";
// The chart's theory, named on a labelled chart, on two rows as the side panel is narrow.
constexpr const char* theoryNote[] = {"CHART THEORY,", "UP TO 2\" OFF"};

}  // namespace

void resetSatellitePlots(ChartView& chart) {
    for (SatellitePlot& plot : chart.plots) {
        plot.previousX = 0;
        plot.previousY = 0;
        plot.savedColour = 0;
    }
    // Whatever the labels painted went with the chart drawn afresh.
    chart.overlay.clear();
}

void handOverSatellitePlots(ChartView& chart) {
    for (SatellitePlot& plot : chart.plots) {
        plot.previousX = plot.currentX;
        plot.previousY = plot.currentY;
    }
}

void placeSatelliteMarkers(ChartView& chart) {
    const SkyToPixel toPixel = skyToPixelOf(chart);
    for (int i = 0; i < satelliteCount; ++i) {
        const ChartOffset& satellite = chart.satellites[i];
        SatellitePlot& plot = chart.plots[i];
        // Offsets in planet radii, so the unit is the planet's semi-diameter in chart units.
        const ChartPixel pixel =
            pixelOnChart(toPixel, satellite.x, satellite.y, chart.uranusSemiDiameter);
        plot.currentX = pixel.x;
        plot.currentY = pixel.y;
    }
}

void plotSatellites(Console& console, ChartView& chart, const ReferenceData& data) {
    placeSatelliteMarkers(chart);
    for (int i = 0; i < satelliteCount; ++i)
        plotSatelliteMarker(console, chart, data, i);
}

void plotSatelliteMarker(Console& console, ChartView& chart, const ReferenceData& data, int i) {
    if (i < 0 || i >= satelliteCount)
        return;  // there is no such satellite
    if (chart.trailsOn == 0)
        eraseSatelliteMarker(console, chart, i);
    drawSatelliteMarker(console, chart, data, i);
}

void eraseSatelliteMarker(Console& console, const ChartView& chart, int i) {
    const SatellitePlot& plot = chart.plots[i];
    console.setPixel(plot.previousX, plot.previousY, plot.savedColour);
}

bool satelliteHidden(const ChartView& chart, int i) {
    const ChartOffset& satellite = chart.satellites[i];
    return satellite.depth < 0 && std::fabs(satellite.x) <= 1 &&
           std::fabs(satellite.y) <= 1 / chart.polarRatio;
}

void drawSatelliteMarker(Console& console, ChartView& chart, const ReferenceData& data, int i) {
    SatellitePlot& plot = chart.plots[i];
    const ChartFrame& frame = chart.frame;
    const std::int16_t colour =
        satelliteHidden(chart, i) ? hiddenColour : satelliteColourOf(chart, data, i);
    // Off the chart: parked on the screen's top left pixel.
    if (plot.currentX < frame.left || plot.currentX > frame.right) {
        plot.currentX = 0;
        plot.currentY = 0;
    }
    if (plot.currentY < frame.top || plot.currentY > frame.bottom) {
        plot.currentX = 0;
        plot.currentY = 0;
    }
    plot.savedColour = console.getPixel(plot.currentX, plot.currentY);
    console.setPixel(plot.currentX, plot.currentY, colour);
}

void drawLegendMarker(Console& console, std::int16_t x, std::int16_t y, std::int16_t colour) {
    const auto right = static_cast<std::int16_t>(x + 1);
    const auto upper = static_cast<std::int16_t>(y - 1);
    console.setPixel(x, y, colour);
    console.setPixel(right, y, colour);
    console.setPixel(x, upper, colour);
    console.setPixel(right, upper, colour);
}

void drawLegend(Console& console, const ChartView& chart, const ReferenceData& data) {
    console.locate(3, 1);
    for (int i = 0; i < satelliteCount; ++i) {
        const double magnitude = satelliteMagnitude(data.satellites[i], chart.planet);
        console.writeText(data.satellites[i].name, false);
        console.writeText("( ", false);
        drawLegendMarker(console, legendPlaces[i].x, legendPlaces[i].y,
                         satelliteColourOf(chart, data, i));
        console.writeText(")", false);
        console.writeText(" MAG= ", false);
        console.writeText(formatMasked("##.##", magnitude), false);
        console.writeText("  ", i == 2);  // Ariel to Titania on row 3, Oberon and Miranda on 4
    }
}

void drawStatusLine(Console& console, const ChartView& chart, const CalendarDate& clock) {
    console.locate(2, 1);
    writeMonthDayYear(console, clock.month, clock.day, clock.year, false);
    console.writeText("  UT: ", false);
    console.writeText(formatMasked("##.##", clock.utPacked), false);
    console.writeText("  ", false);
    console.writeText(orientationLabel(chart), false);
    console.writeText("   ", false);
    // Pixels divided by scale give chart units, and those divided by the distance give arc
    // seconds: scale 0.5 and distance 20 make 50 / 10 = 5.0.
    console.writeText("GRID SIZE: ", false);
    // The 50-pixel spacing of the grid in arc seconds at the planet's distance.
    console.writeText(formatMasked("###.#", 50 / (chart.scale * chart.planet.distance)), false);
    console.writeText(" ARC SEC  ", true);
}

void drawKeyHelp(Console& console) {
    console.locate(7, 1);
    for (const char* line : keyHelpLines)
        console.writeText(line, true);
}

void drawKeyHelp(Console& console, const ChartView& chart) {
    drawKeyHelp(console);
    if (!chart.field.panelLines.empty()) {
        writeFieldPanel(console, chart);
        console.locate(18, 1);
    }
    if (chart.precise == 1) {
        console.locate(preciseNoteRow, 1);
        console.writeText(preciseNote, false);
        console.locate(18, 1);
    } else if (chart.labelsShown) {
        console.locate(preciseNoteRow - 1, 1);
        console.writeText(theoryNote[0], true);
        console.writeText(theoryNote[1], false);
        console.locate(18, 1);
    }
}

}  // namespace uf
