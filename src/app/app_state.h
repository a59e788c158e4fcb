#pragma once
// The state that lives for the whole run: the instant, the step, the view settings, the
// start-up constants and the records handed between the computation and the chart.
#include <array>
#include <cstdint>
#include <string>

#include "data/reference_data.h"
#include "display/chart_types.h"
#include "ephemeris/moon_theory.h"
#include "ephemeris/planet_geometry.h"

namespace uf {

struct AppState {
    // The instant and the step.
    double centuriesJ2000 = 0;       // T, Julian centuries from JD 2451545.0, UT based
    double stepCenturies = 0;        // signed step per animation pass (hours / 876600)
    double lastPlanetCenturies = 0;  // T of the last planet computation
    double julianDay = 0;
    double calMonth = 0;
    double calDay = 0;
    double calYear = 0;
    double utPacked = 0;  // Universal Time, packed HR.MISEHU
    std::string utText;   // text of the computed utPacked

    // The view.
    double scale = 0;  // pixels per chart unit (arc second at 1 AU)
    std::int16_t southUp = 0;
    double trailsOn = 0;  // 0 or 1
    std::int16_t gridShown = 0;
    std::int16_t mirrored = 0;  // 1: ring and markers reflected left to right (star diagonal)
    ChartFrame frame;

    // Start-up constants, set once by startUpState.
    double pi = 0;
    double degToRad = 0;
    double twoPi = 0;
    double obliquity = 0;
    double defaultScale = 0;
    double uranusSemiDiameter = 0;
    double ringRadius = 0;
    double polarRatio = 0;
    std::int16_t ringColour = 0;
    std::array<std::string, 2> orientationText;
    double poleRA = 0;
    double poleDec = 0;
    double theoryPoleRA = 0;
    double theoryPoleDec = 0;

    // Records handed between the computation and the chart.
    PlanetGeometry planet;
    std::array<MoonOffset, moonCount> moons{};
    std::array<MoonPlot, moonCount> plots{};

    // Counts for the state dump.
    long long passes = 0;              // animation passes run so far
    long long planetComputations = 0;  // computePlanetGeometry calls so far
};

}  // namespace uf
