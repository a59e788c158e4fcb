#pragma once
// The redraw sequences the animation and the eyepiece view share.
#include "chart/chart_view.h"
#include "console/console.h"
#include "data/reference_data.h"
#include "time/julian_day.h"

namespace uf {

// The grid lines over the chart when gridShown is 1, so that gridShown always tells what the
// chart shows.
void drawGridIfShown(Console& console, const ChartView& chart, const ReferenceData& data);

// The status line, the legend and the key help, in that order.
void drawChartTexts(Console& console, const ChartView& chart, const CalendarDate& clock,
                    const ReferenceData& data);

// The whole screen again: the chart, the grid when shown, then the texts.
void redrawChart(Console& console, const ChartView& chart, const CalendarDate& clock,
                 const ReferenceData& data);

}  // namespace uf
