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

// Element `element` of planet `planet` (0 Earth, 1 Uranus) at T, Julian centuries from J2000.0:
// a in AU and e as evaluated; L, i, Node, Perihelion in radians reduced to [0, 2 pi).
double elementValue(const ReferenceData& data, int planet, int element, double T);

// The geometry at T, Julian centuries from JD 2451545.0 (UT based).
PlanetGeometry computePlanetGeometry(const ReferenceData& data, double T);

}  // namespace uf
