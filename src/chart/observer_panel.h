#pragma once
// The observer's panel of a labelled chart, in the side panel's free rows: on row 23 how time
// runs (the step and its direction, "PAUSED" while paused, or "FOLLOWING THE CLOCK"), and on rows
// 26 to 30 each satellite's separation from the planet's centre and position angle for the
// instant shown; and on row 5, above the chart box, that instant to the second in UT and, where
// the zone is known, in local time.
#include <string>

#include "chart/chart_view.h"
#include "console/console.h"
#include "data/reference_data.h"

namespace uf {

// How the chart's time runs.
struct TimeRunning {
    double stepHours = 0;         // the step of a pass, hours; negative runs backwards
    bool paused = false;          // waiting for the key that resumes
    bool followingClock = false;  // each pass shows the clock's instant
    bool fromStart = false;       // ... less the clock's instant at the start, plus WHEN
    std::string instantText;      // the instant shown, "2026-12-22 21:00:03 UT" (and local)
};

// The step line: "STEP +1 H", "STEP -0.25 H" (hours to four decimals at most; steps under 36
// seconds in seconds, "STEP +0.9 S"), ", PAUSED" added while paused; "FOLLOWING THE CLOCK", or "AT
// THE CLOCK'S RATE" from another start.
std::string timeRunningText(const TimeRunning& time);

// Satellite i's line: name, separation in arc seconds to one decimal and position angle in whole
// degrees from north through east, `Ariel    14.2" PA  16`; "--" for a place that is not a
// number. From the chart's offsets (planet radii, half-turned on a south-up chart) and the
// planet's distance. With a telescope's aperture in the view, the position angle is followed by
// whether the telescope shows the satellite in place of "PA": `Ariel   14.2"  16 hard`. At most
// 22 characters.
std::string satelliteSeparationText(const ChartView& chart, const ReferenceData& data, int i);

// Writes the panel's rows where they read otherwise than last written (chart.panelText). Nothing
// without chart.labelsShown.
void drawObserverPanel(Console& console, ChartView& chart, const ReferenceData& data,
                       const TimeRunning& time);

}  // namespace uf
