#include "interactive/animation.h"

#include <cmath>
#include <string>

#include "chart/chart.h"
#include "chart/eyepiece.h"
#include "chart/markers.h"
#include "chart/orientation.h"
#include "chart/redraw.h"
#include "chart/star_marks.h"
#include "console/key_codes.h"
#include "data/constants.h"
#include "interactive/chart_records.h"
#include "interactive/star_field.h"
#include "interactive/start_dialog.h"
#include "numbers/ascii.h"
#include "time/julian_day.h"

namespace uf {

namespace {

Stage recomputeDecision(ChartRun& run) {
    AppState& s = run.state;
    if (std::fabs(s.centuriesJ2000 - s.lastPlanetCenturies) > planetRecomputeThreshold) {
        s.lastPlanetCenturies = s.centuriesJ2000;
        return Stage::fullRecompute;
    }
    return Stage::animationPass;
}

}  // namespace

Stage startDialogStage(ChartRun& run) {
    return startDialog(run.console, run.state) ? Stage::fullRecompute : Stage::end;
}

Stage fullRecompute(ChartRun& run) {
    AppState& s = run.state;
    recomputePlanet(s, run.data);
    s.planetComputations += 1;
    drawChart(run.console, s.view, run.data);
    drawGridIfShown(run.console, s.view, run.data);
    forgetStarCount(s.view);
    s.centuriesJ2000 = s.centuriesJ2000 - s.stepCenturies;
    resetMoonPlots(s.view);
    drawLegend(run.console, s.view, run.data);
    drawKeyHelp(run.console, s.view);
    return Stage::animationPass;
}

Stage animationPass(ChartRun& run) {
    AppState& s = run.state;
    s.centuriesJ2000 = s.centuriesJ2000 + s.stepCenturies;
    s.julianDay = s.centuriesJ2000 * daysPerCentury + julianDayJ2000;
    CalendarInstant calendar = julianDayToCalendar(s.julianDay);
    s.calMonth = calendar.month;
    s.calDay = calendar.day;
    s.calYear = calendar.year;
    s.utPacked = calendar.utPacked;
    s.utText = std::move(calendar.utText);
    computePassMoons(s, run.data);
    if (s.view.starsShown) {
        placeStars(s.stars, s.precisePlanet, s.centuriesJ2000, s.view);
        plotStarsAndMoons(run.console, s.view, run.data);
    } else {
        plotMoons(run.console, s.view, run.data);
    }
    drawStatusLine(run.console, s.view, chartClockOf(s));
    if (s.view.starsShown)
        drawStarCount(run.console, s.view);
    s.passes += 1;
    return Stage::handleKeys;
}

void zoomRedraw(ChartRun& run) {
    redrawChart(run.console, run.state.view, chartClockOf(run.state), run.data);
}

void toggleGrid(ChartRun& run) {
    AppState& s = run.state;
    if (s.view.gridShown == 1) {
        s.view.gridShown = 0;
        redrawChart(run.console, s.view, chartClockOf(s), run.data);
    } else {
        s.view.gridShown = 1;
        drawGridLines(run.console, s.view, run.data);
    }
}

Stage handleKeys(ChartRun& run) {
    AppState& s = run.state;
    handOverMoonPlots(s.view);
    const std::string key = run.console.pollKey();
    if (key.empty()) {
        return recomputeDecision(run);
    }
    // Whatever the key does to the screen, the next pass writes the star count again.
    forgetStarCount(s.view);
    // An extended key starts with the zero character and counts as an unlisted key.
    switch (asciiUpper(key[0])) {
        case 'M':
            s.view.scale = s.view.scale / 2;
            resetMoonPlots(s.view);
            zoomRedraw(run);
            break;
        case 'Z':
            s.view.scale = s.view.scale * 2;
            resetMoonPlots(s.view);
            zoomRedraw(run);
            break;
        case 'E':
            clearSidePanel(run.console);
            eyepieceView(run.console, s.view, chartClockOf(s), run.data);
            drawStatusLine(run.console, s.view, chartClockOf(s));
            drawKeyHelp(run.console, s.view);
            break;
        case 'G':
            toggleGrid(run);
            break;
        case keyEscape:
            return Stage::startDialog;
        case 'R':
            s.view.scale = defaultScale;
            resetMoonPlots(s.view);
            zoomRedraw(run);
            break;
        case 'B':
            s.stepCenturies = -s.stepCenturies;
            break;
        case 'T':
            s.view.trailsOn = (s.view.trailsOn == 0) ? 1 : 0;
            break;
        case 'F':
            s.stepCenturies = s.stepCenturies * 2;
            break;
        case 'S':
            s.stepCenturies = s.stepCenturies / 2;
            break;
        default:
            // Pause: wait for the next key, which only resumes and is not acted on.
            run.console.waitForKey();
            break;
    }
    return recomputeDecision(run);
}

void runChart(ChartRun& run, Stage first) {
    Stage stage = first;
    while (stage != Stage::end) {
        switch (stage) {
            case Stage::startDialog:
                stage = startDialogStage(run);
                break;
            case Stage::fullRecompute:
                stage = fullRecompute(run);
                break;
            case Stage::animationPass:
                stage = animationPass(run);
                break;
            case Stage::handleKeys:
                stage = handleKeys(run);
                break;
            case Stage::end:
                break;
        }
    }
}

}  // namespace uf
