#pragma once
// The eyepiece view: a menu of eyepieces that scales the chart to the true field.
#include "chart/chart_view.h"
#include "console/console.h"
#include "data/reference_data.h"
#include "time/julian_day.h"

namespace uf {

// Blanks columns 1-22 of rows 7-30, then puts the cursor at row 7, column 1.
void clearSidePanel(Console& console);

// The whole menu and its outcome (modal); returns to the animation loop.
void eyepieceView(Console& console, ChartView& chart, const CalendarDate& clock,
                  const ReferenceData& data);

}  // namespace uf
