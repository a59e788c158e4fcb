#pragma once
// The fixed picture: ring outline, planet disc, chart frame with tick dots, and the grid.
#include "chart/chart_view.h"
#include "console/console.h"
#include "data/reference_data.h"

namespace uf {

// Clears the screen and draws the back half of the ring, the disc, the front half of the ring,
// then the frame and its ticks. Never draws grid lines and leaves gridShown alone.
void drawChart(Console& console, const ChartView& chart, const ReferenceData& data);

// Nine vertical and seven horizontal grid lines over whatever is on the screen.
void drawGridLines(Console& console, const ChartView& chart, const ReferenceData& data);

}  // namespace uf
