#pragma once
// Where Uranus stands as seen from the Earth and how it is turned toward the observer, from the
// mean orbital elements of Earth and Uranus.
#include "data/reference_data.h"

namespace uf {

struct PlanetGeometry {
    double distance = 0;           // Earth to Uranus, AU
    double lightTime = 0;          // light time over distance, Julian centuries
    double subEarthLongitude = 0;  // planetocentric longitude of the Earth, rad, [0, 2 pi)
    double subEarthLatitude = 0;   // planetocentric latitude of the Earth, rad
    double poleAngle = 0;          // position angle of the planet's north pole, rad, [0, 2 pi)
    double distanceModulus = 0;    // 5 log10(r x distance), magnitudes
};

// The geometry at T, Julian centuries from JD 2451545.0 (UT based).
PlanetGeometry computePlanetGeometry(const ReferenceData& data, double T);

}  // namespace uf
