#pragma once
// When in a night each satellite stands farthest from the planet, and its greatest elongations
// east and west over some days: the satellites are sampled on a regular grid of instants and each
// maximum is refined by golden-section search.
#include <vector>

#include "data/reference_data.h"
#include "sky/night.h"
#include "sky/satellites_at.h"

namespace uf {

// One satellite at one instant (Julian Day, UT).
struct SatelliteMoment {
    double julianDay = 0;
    SatelliteOnSky place;
};

// Given the satellites' sky and the observing windows (at least one); returns for each satellite,
// in satellite order, the instant within the windows at which it is farthest from the planet's
// centre (sampled every 10 minutes, refined to a second).
std::array<SatelliteMoment, moonCount> farthestInWindows(SatelliteSky& sky,
                                                         const std::vector<TimeSpan>& windows);

// A greatest elongation: a maximum of the satellite's east offset (east) or of its west offset.
struct Elongation {
    int moon = 0;  // satellite index
    bool east = true;
    SatelliteMoment at;
};

// Given the satellites' sky and a span of time; returns the greatest elongations east and west of
// every satellite whose instants fall inside it (sampled every 20 minutes, refined to a second), by
// satellite and then in time order.
std::vector<Elongation> greatestElongations(SatelliteSky& sky, const TimeSpan& span);

}  // namespace uf
