#pragma once
// The state that lives for the whole run: the instant, the step, the view settings, the
// start-up constants and the records handed between the computation and the chart.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_view.h"
#include "console/wall_clock.h"
#include "data/reference_data.h"
#include "ephemeris/precise_planet.h"
#include "ephemeris/star_index.h"
#include "settings/equipment.h"
#include "sky/planet_track.h"
#include "sky/sun_and_site.h"
#include "time/julian_day.h"

namespace uf {

struct AppState {
    // The instant and the step.
    double centuriesJ2000 = 0;       // T, Julian centuries from JD 2451545.0, UT based
    double stepCenturies = 0;        // signed step per animation pass (hours / 876600)
    double lastPlanetCenturies = 0;  // T of the last planet computation
    double julianDay = 0;
    CalendarDate calendar;  // the date and time of julianDay
    std::string utText;     // text of the computed calendar.utPacked

    // The view and the records the chart draws.
    ChartView view;

    // Start-up constants, set once by startUpState.
    double degToRad = 0;
    double twoPi = 0;
    double obliquity = 0;
    double defaultScale = 0;
    double poleRA = 0;
    double poleDec = 0;
    double theoryPoleRA = 0;
    double theoryPoleDec = 0;

    // The precise chart (--precise): the planet from VSOP87, fresh every pass, and the corrected
    // satellite theory. view.precise says so on the screen.
    bool precise = false;
    PlanetTrack planetTrack;      // interpolated Earth and Uranus
    PrecisePlanet precisePlanet;  // the record of the current pass

    // The field stars of --stars: the built-in ones and the observer's, filed by place; the
    // planet's place (degrees) when the depth of the stars around it was last found.
    StarIndex stars;
    double starDepthRaDeg = NAN;
    double starDepthDecDeg = NAN;

    // Following the clock (--start WHEN without --step-hours): each pass shows the instant of
    // the run's clock plus clockOffsetDays (0 for --start now; WHEN less the clock's instant at
    // the start otherwise, so that time runs at the clock's rate from WHEN), until B, F or S
    // leave it for the step; the animation runs at followingRate passes a second meanwhile and
    // at animationRate after.
    bool followingClock = false;
    double clockOffsetDays = 0;
    WallClock* clock = nullptr;  // the run's clock, handed over by the chart program
    double followingRate = 1;
    double animationRate = 60;

    // The chart turned every pass so that the zenith is up (view.zenithUp, with a site): the
    // rotation asked for (--rotate) is added to the parallactic angle.
    Site site;
    double rotationGiven = 0;  // degrees

    // The observer's equipment (--telescope, --eyepiece, --barlow, --camera), and the field in arc
    // seconds the next full redraw scales to 300 pixels (0: none).
    EquipmentChoice equipment;
    double openingFieldArcsec = 0;
    EquipmentTables equipmentTables;  // the settings file's, for the eyepiece menu

    // The instant shown in the system's time zone too (--local), on a labelled chart.
    bool localTime = false;

    // Counts for the state dump.
    long long passes = 0;              // animation passes run so far
    long long planetComputations = 0;  // computePlanetGeometry calls so far
};

}  // namespace uf
