#pragma once
// The state of a chart as the start dialog leaves it, for the chart, marker and eyepiece tests.
#include "data/reference_data.h"
#include "ephemeris/planet_geometry.h"
#include "interactive/app_state.h"
#include "interactive/start_up.h"

namespace uf::test {

// Start-up constants and view, the chart centre (416, 240) and aspect 1 of the start dialog.
inline AppState chartState() {
    AppState state = startUpState();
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
