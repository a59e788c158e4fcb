#pragma once
// The state of a chart as the start dialog leaves it, for the chart, marker and eyepiece tests:
// the view and the instant the status line names.
#include "chart/chart_view.h"
#include "data/constants.h"
#include "data/reference_data.h"
#include "ephemeris/planet_geometry.h"
#include "time/julian_day.h"

namespace uf::test {

// A chart's view at start-up with the instant it shows.
struct ChartState {
    ChartView view = startUpView();
    double defaultScale = uf::defaultScale;
    double centuriesJ2000 = 0;  // T, Julian centuries from J2000.0
    CalendarDate calendar;      // the date and time the status line names
};

// The start-up view with the chart centre (416, 240) and aspect 1 of the start dialog.
inline ChartState chartState() {
    ChartState state;
    centreChart(state.view.frame);
    return state;
}

// A planet geometry given by hand: sub-Earth longitude and latitude and pole angle (rad).
inline PlanetGeometry planetSeenAt(double longitude, double latitude, double poleAngle) {
    PlanetGeometry planet;
    planet.distance = 19.5;
    planet.lightTime = 19.5 * 499.004784 / 86400 / 36525;
    planet.subEarthLongitude = longitude;
    planet.subEarthLatitude = latitude;
    planet.poleAngle = poleAngle;
    planet.distanceModulus = 5.0;
    return planet;
}

}  // namespace uf::test
