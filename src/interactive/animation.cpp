#include "interactive/animation.h"

#include <cmath>
#include <numbers>
#include <string>

#include "chart/chart.h"
#include "chart/eyepiece.h"
#include "chart/labels.h"
#include "chart/markers.h"
#include "chart/observer_panel.h"
#include "chart/orientation.h"
#include "chart/redraw.h"
#include "chart/star_marks.h"
#include "console/key_codes.h"
#include "data/constants.h"
#include "interactive/chart_records.h"
#include "interactive/equipment_menu.h"
#include "interactive/equipment_view.h"
#include "interactive/star_field.h"
#include "interactive/start_dialog.h"
#include "numbers/ascii.h"
#include "platform/time_zone.h"
#include "sky/sun_and_site.h"
#include "time/julian_day.h"
#include "time/ut_date_text.h"

namespace uf {

namespace {

// A zenith-up chart is drawn afresh when the rotation it needs has moved this far from the one
// drawn (degrees): a pixel at the box's far corner, 276 pixels from the planet's centre (416,
// 240) at (191, 80) or (191, 400), so that no point of the field stands more than a pixel from
// where the turn puts it.
constexpr double zenithRedrawDegrees = 180 / std::numbers::pi / 276.1;

// The rotation that puts the zenith up at the state's instant: the parallactic angle of the
// planet's place at the site, plus the rotation asked for, in [0, 360); NaN when it is not a
// number.
double zenithRotation(AppState& s) {
    const double T = s.centuriesJ2000;
    const PlanetGeometry planet = s.planetTrack.at(T).geometry;
    const double julianDay = T * daysPerCentury + julianDayJ2000;
    const double degrees = std::fmod(
        s.rotationGiven + parallacticAngleDeg(planet.raDeg, planet.decDeg, s.site, julianDay),
        360.0);
    return degrees < 0 ? degrees + 360 : degrees;
}

// The depth of the stars loaded around the planet, for the panel: found afresh once the planet
// has moved a tenth of a degree from where it was last found.
void findStarDepth(AppState& s) {
    const PlanetGeometry& planet = s.precisePlanet.geometry;
    if (std::fabs(planet.decDeg - s.starDepthDecDeg) <= 0.1 &&
        std::fabs(std::remainder(planet.raDeg - s.starDepthRaDeg, 360.0)) *
                std::cos(planet.decDeg * std::numbers::pi / 180) <=
            0.1)
        return;
    s.view.starsFaintestNear =
        faintestStarNear(s.stars, s.precisePlanet, s.centuriesJ2000, s.view.starLimit);
    s.starDepthRaDeg = planet.raDeg;
    s.starDepthDecDeg = planet.decDeg;
}

// How time runs and the instant shown, for the observer's panel.
TimeRunning timeRunningOf(const AppState& s, bool paused) {
    std::string instant = dateTimeText(s.julianDay) + " UT";
    if (s.localTime) {
        if (const std::string local = localSecondText(s.julianDay); !local.empty())
            instant += "   " + local;
    }
    return TimeRunning{s.stepCenturies * hoursPerCentury, paused, s.followingClock,
                       s.followingClock && s.clockOffsetDays != 0, std::move(instant)};
}

// Leaves the clock for the step (B, F, S or the start dialog), at the animation's own rate.
void leaveClock(ChartRun& run) {
    if (!run.state.followingClock)
        return;
    run.state.followingClock = false;
    run.console.setPassRate(run.state.animationRate);
}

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
    leaveClock(run);
    return startDialog(run.console, run.state) ? Stage::fullRecompute : Stage::end;
}

Stage fullRecompute(ChartRun& run) {
    AppState& s = run.state;
    recomputePlanet(s, run.data);
    s.planetComputations += 1;
    scaleToOpeningField(s);
    if (s.view.zenithUp) {
        const double rotation = zenithRotation(s);
        if (std::isfinite(rotation))
            s.view.rotation = rotation;
    }
    drawChart(run.console, s.view, run.data);
    drawGridIfShown(run.console, s.view, run.data);
    forgetStarCount(s.view);
    s.centuriesJ2000 = s.centuriesJ2000 - s.stepCenturies;
    resetSatellitePlots(s.view);
    drawLegend(run.console, s.view, run.data);
    drawKeyHelp(run.console, s.view);
    return Stage::animationPass;
}

Stage animationPass(ChartRun& run) {
    AppState& s = run.state;
    if (s.followingClock && s.clock != nullptr) {
        s.julianDay = s.clock->nowJulianDay() + s.clockOffsetDays;
        s.centuriesJ2000 = (s.julianDay - julianDayJ2000) / daysPerCentury;
    } else {
        s.centuriesJ2000 = s.centuriesJ2000 + s.stepCenturies;
        s.julianDay = s.centuriesJ2000 * daysPerCentury + julianDayJ2000;
    }
    CalendarInstant calendar = julianDayToCalendar(s.julianDay);
    s.calendar = calendar;
    s.utText = std::move(calendar.utText);
    if (s.view.zenithUp) {
        // The chart turns with the zenith; once it has turned visibly, it is drawn afresh (the
        // ring and the disc's frame with it; trails start again). Only the pixels the turn
        // changed are presented: the texts and the frame stay as they were.
        const double rotation = zenithRotation(s);
        if (std::isfinite(rotation) &&
            std::fabs(std::remainder(rotation - s.view.rotation, 360.0)) > zenithRedrawDegrees) {
            s.view.rotation = rotation;
            resetSatellitePlots(s.view);
            forgetStarCount(s.view);
            zoomRedraw(run);
            run.console.presentOnlyChanges();
        }
    }
    computePassSatellites(s, run.data);
    eraseLabels(run.console, s.view);
    if (s.view.starsShown) {
        placeStars(s.stars, s.precisePlanet, s.centuriesJ2000, s.view);
        findStarDepth(s);
        plotStarsAndSatellites(run.console, s.view, run.data);
    } else {
        plotSatellites(run.console, s.view, run.data);
    }
    drawLabels(run.console, s.view, run.data);
    drawStatusLine(run.console, s.view, s.calendar);
    if (s.view.starsShown)
        drawStarCount(run.console, s.view);
    drawObserverPanel(run.console, s.view, run.data, timeRunningOf(s, false));
    s.passes += 1;
    return Stage::handleKeys;
}

void zoomRedraw(ChartRun& run) {
    redrawChart(run.console, run.state.view, run.state.calendar, run.data);
}

void toggleGrid(ChartRun& run) {
    AppState& s = run.state;
    if (s.view.gridShown == 1) {
        s.view.gridShown = 0;
        forgetLabels(s.view);
        redrawChart(run.console, s.view, s.calendar, run.data);
    } else {
        s.view.gridShown = 1;
        drawGridLines(run.console, s.view, run.data);
    }
}

namespace {

// Acts on one key of the chart. Returns false for Escape, which leaves the chart for the start
// dialog.
bool actOnKey(ChartRun& run, const std::string& key) {
    AppState& s = run.state;
    // An extended key starts with the zero character and counts as an unlisted key.
    switch (asciiUpper(key[0])) {
        case 'M':
            s.view.scale = s.view.scale / 2;
            resetSatellitePlots(s.view);
            zoomRedraw(run);
            break;
        case 'Z':
            s.view.scale = s.view.scale * 2;
            resetSatellitePlots(s.view);
            zoomRedraw(run);
            break;
        case 'E':
            clearSidePanel(run.console);
            if (ownEyepieceMenu(s))
                ownEyepieceView(run);
            else
                eyepieceView(run.console, s.view, s.calendar, run.data);
            drawStatusLine(run.console, s.view, s.calendar);
            drawKeyHelp(run.console, s.view);
            break;
        case 'G':
            toggleGrid(run);
            break;
        case keyEscape:
            leaveClock(run);
            return false;
        case 'R':
            s.view.scale = defaultScale;
            resetSatellitePlots(s.view);
            zoomRedraw(run);
            break;
        case 'B':
            leaveClock(run);  // from the instant shown, with the step the keys make of the default
            s.stepCenturies = -s.stepCenturies;
            break;
        case 'T':
            s.view.trailsOn = (s.view.trailsOn == 0) ? 1 : 0;
            break;
        case 'F':
            leaveClock(run);
            s.stepCenturies = s.stepCenturies * 2;
            break;
        case 'S':
            leaveClock(run);
            s.stepCenturies = s.stepCenturies / 2;
            break;
        default:
            // Pause: wait for the next key, which only resumes and is not acted on.
            drawObserverPanel(run.console, s.view, run.data, timeRunningOf(s, true));
            run.console.waitForKey();
            break;
    }
    return true;
}

}  // namespace

Stage handleKeys(ChartRun& run) {
    AppState& s = run.state;
    handOverSatellitePlots(s.view);
    std::string key = run.console.pollKey();
    if (key.empty()) {
        return recomputeDecision(run);
    }
    // Whatever the key does to the screen, the next pass writes the star count again.
    forgetStarCount(s.view);
    // This key and the others that came in the same pass.
    for (; !key.empty(); key = run.console.nextWaitingKey()) {
        if (!actOnKey(run, key))
            return Stage::startDialog;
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
