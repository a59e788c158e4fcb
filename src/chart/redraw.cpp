/*
 * Fixes the order in which the chart's layers and texts are drawn, leaving the drawing itself to
 * the functions called.
 */
#include "chart/redraw.h"

#include "chart/chart.h"
#include "chart/markers.h"

namespace uf {

void drawGridIfShown(Console& console, const ChartView& chart, const ReferenceData& data) {
    if (chart.gridShown == 1)
        drawGridLines(console, chart, data);
}

void drawChartTexts(Console& console, const ChartView& chart, const CalendarDate& clock,
                    const ReferenceData& data) {
    drawStatusLine(console, chart, clock);
    drawLegend(console, chart, data);
    // Last of the texts, because it leaves the cursor at row 18, column 1, clear of the status
    // line and legend.
    drawKeyHelp(console, chart);
}

void redrawChart(Console& console, const ChartView& chart, const CalendarDate& clock,
                 const ReferenceData& data) {
    drawChart(console, chart, data);
    drawGridIfShown(console, chart, data);
    drawChartTexts(console, chart, clock, data);
}

}  // namespace uf
