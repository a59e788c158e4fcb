#pragma once
// The satellite markers, the legend, the status line and the key help.
#include <cstdint>

#include "chart/chart_view.h"
#include "console/console.h"
#include "data/reference_data.h"
#include "time/julian_day.h"

namespace uf {

// previous positions to (0, 0) and savedColour to 0, the labels' pixels forgotten; current
// positions stay.
void resetSatellitePlots(ChartView& chart);
// At the end of a pass: this pass's markers become the previous ones, to be erased by the next.
void handOverSatellitePlots(ChartView& chart);
// Offsets to pixels (currentX, currentY) for the five satellites, in satellite order.
void placeSatelliteMarkers(ChartView& chart);
// Offsets to pixels for the five satellites, then their markers, in satellite order.
void plotSatellites(Console& console, ChartView& chart, const ReferenceData& data);
// The marker of satellite i, 0 <= i <= 4: the previous one erased unless trails are on, then the
// current one drawn.
void plotSatelliteMarker(Console& console, ChartView& chart, const ReferenceData& data, int i);
// The previous marker of satellite i, 0 <= i <= 4, given back its saved colour.
void eraseSatelliteMarker(Console& console, const ChartView& chart, int i);
// The current marker of satellite i, 0 <= i <= 4 (parked at (0, 0) when off the chart), the
// colour under it saved first.
void drawSatelliteMarker(Console& console, ChartView& chart, const ReferenceData& data, int i);
// Whether satellite i, 0 <= i <= 4, is behind the planet within the rectangle that bounds the
// disc, where its marker takes the disc's colour.
bool satelliteHidden(const ChartView& chart, int i);
// A satellite's 2x2 colour sample with its lower left pixel at (x, y).
void drawLegendMarker(Console& console, std::int16_t x, std::int16_t y, std::int16_t colour);
// Rows 3 and 4: names, colour samples, magnitudes.
void drawLegend(Console& console, const ChartView& chart, const ReferenceData& data);
// Row 2: date, time, orientation, grid size.
void drawStatusLine(Console& console, const ChartView& chart, const CalendarDate& clock);
// Rows 7 to 17: the keys of the animation; leaves the cursor at row 18, column 1.
void drawKeyHelp(Console& console);
// The key help, and on the precise chart the line that says so (row 22, below the eyepiece
// view's result lines), on a labelled chart of the chart's theory the two lines that say how far
// off it may be (rows 21 and 22); leaves the cursor at row 18, column 1.
void drawKeyHelp(Console& console, const ChartView& chart);

}  // namespace uf
