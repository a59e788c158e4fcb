/*
 * Runs the interactive chart as a loop of stages, each returning the one that follows. The start
 * dialog leads to a full recompute, which draws the whole chart and leads to an animation pass;
 * the pass moves the instant by one step, plots the moons and leads to the key stage, which picks
 * another pass, a recompute or the dialog. The stages share the one AppState in ChartRun. The
 * planet geometry is reused between recomputes, while the moons are computed afresh on every pass.
 * Only the dialog can end the loop.
 */
#include "app/animation.h"

#include <cmath>
#include <string>

#include "app/start_dialog.h"
#include "data/constants.h"
#include "display/chart.h"
#include "display/eyepiece.h"
#include "display/markers.h"
#include "ephemeris/moon_theory.h"
#include "ephemeris/planet_geometry.h"
#include "time/julian_day.h"

namespace uf {

namespace {

constexpr char escapeKey = 27;

char upperCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// After a recompute or a redraw, the grid goes back on when it was shown, so that gridShown
// always tells what the chart shows.
void redrawGridIfShown(ChartRun& run) {
    if (run.state.gridShown == 1) {
        drawGridLines(run.console, run.state, run.data);
    }
}

// Asks for new planet geometry once the instant is further than the threshold from the last one
// noted here. The absolute difference makes this work for backward steps too. Noting the instant
// before returning keeps the pass after the recompute, which shows this same instant, from asking
// again.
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
    s.planet = computePlanetGeometry(run.data, s.centuriesJ2000);
    s.planetComputations += 1;
    drawChart(run.console, s, run.data);
    redrawGridIfShown(run);
    // The next pass adds the step before it plots, so stepping back here makes it show the instant
    // the geometry was computed for: with T = 0.25 and a step of 0.01, T goes to 0.24 and then
    // back to 0.25.
    s.centuriesJ2000 = s.centuriesJ2000 - s.stepCenturies;
    resetMoonPlots(s);
    drawLegend(run.console, s, run.data);
    drawKeyHelp(run.console);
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
    s.moons = computeMoonOffsets(run.data, s.planet, s.centuriesJ2000, s.southUp);
    plotMoons(run.console, s, run.data);
    drawStatusLine(run.console, s);
    s.passes += 1;
    return Stage::handleKeys;
}

void zoomRedraw(ChartRun& run) {
    drawChart(run.console, run.state, run.data);
    redrawGridIfShown(run);
    drawStatusLine(run.console, run.state);
    drawLegend(run.console, run.state, run.data);
    drawKeyHelp(run.console);
}

// Switching on draws over the standing chart; switching off has to draw the whole chart again,
// with its status line, legend and key help.
void toggleGrid(ChartRun& run) {
    AppState& s = run.state;
    if (s.gridShown == 1) {
        s.gridShown = 0;
        drawChart(run.console, s, run.data);
        drawStatusLine(run.console, s);
        drawLegend(run.console, s, run.data);
        drawKeyHelp(run.console);
    } else {
        s.gridShown = 1;
        drawGridLines(run.console, s, run.data);
    }
}

Stage handleKeys(ChartRun& run) {
    AppState& s = run.state;
    // Done before a key is read, so that the next plot finds this pass's positions as the previous
    // ones even when no key comes.
    for (MoonPlot& plot : s.plots) {
        plot.previousX = plot.currentX;
        plot.previousY = plot.currentY;
    }
    const std::string key = run.console.pollKey();
    if (key.empty()) {
        return recomputeDecision(run);
    }
    // An extended key starts with the zero character and counts as an unlisted key.
    switch (upperCase(key[0])) {
        case 'M':
            s.scale = s.scale / 2;
            // The positions held belong to the old scale, so they are reset before the redraw.
            resetMoonPlots(s);
            zoomRedraw(run);
            break;
        case 'Z':
            s.scale = s.scale * 2;
            resetMoonPlots(s);
            zoomRedraw(run);
            break;
        case 'E':
            clearSidePanel(run.console);
            eyepieceView(run.console, s, run.data);
            drawStatusLine(run.console, s);
            drawKeyHelp(run.console);
            break;
        case 'G':
            toggleGrid(run);
            break;
        case escapeKey:
            return Stage::startDialog;
        case 'R':
            s.scale = defaultScale;
            resetMoonPlots(s);
            zoomRedraw(run);
            break;
        case 'B':
            s.stepCenturies = -s.stepCenturies;
            break;
        case 'T':
            s.trailsOn = (s.trailsOn == 0) ? 1 : 0;
            break;
        case 'F':
            // Doubling and halving only change the binary exponent, so F and then S gives the old
            // step back; the sign, and with it the direction, stays.
            s.stepCenturies = s.stepCenturies * 2;
            break;
        case 'S':
            s.stepCenturies = s.stepCenturies / 2;
            break;
        default:
            // Pause: wait for the next key, which only resumes and is not acted on.
            while (run.console.pollKey().empty()) {
            }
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
