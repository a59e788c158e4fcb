#pragma once
// Where Uranus stands as seen from the Earth and how it is turned toward the observer, from the
// mean orbital elements of Earth and Uranus.
#include "data/reference_data.h"
#include "geometry/vectors.h"

namespace uf {

struct PlanetGeometry {
    double distance = 0;           // Earth to Uranus, AU
    double lightTime = 0;          // light time over distance, Julian centuries
    double subEarthLongitude = 0;  // planetocentric longitude of the Earth, rad, [0, 2 pi)
    double subEarthLatitude = 0;   // planetocentric latitude of the Earth, rad
    double poleAngle = 0;          // position angle of the planet's north pole, rad, [0, 2 pi)
    double distanceModulus = 0;    // 5 log10(r x distance), magnitudes
    // The planet's astrometric place (mean equator and equinox of J2000.0, light time applied),
    // degrees: right ascension in [0, 360), declination.
    double raDeg = 0;
    double decDeg = 0;
};

// Element `element` of planet `planet` (0 Earth, 1 Uranus) at T, Julian centuries from J2000.0:
// a in AU and e as evaluated; L, i, Node, Perihelion in radians reduced to [0, 2 pi).
double elementValue(const ReferenceData& data, int planet, int element, double T);

// Given the tables, a planet index (0 Earth, 1 Uranus) and T (Julian centuries from J2000.0);
// returns the planet's heliocentric position on its mean Kepler orbit, ecliptic of J2000.0, AU.
Vec3 heliocentricPosition(const ReferenceData& data, int planet, double T);

// The geometry at T, Julian centuries from JD 2451545.0 (UT based).
PlanetGeometry computePlanetGeometry(const ReferenceData& data, double T);

// How the planet is turned toward the observer.
struct PoleView {
    double subEarthLongitude = 0;  // rad, [0, 2 pi)
    double subEarthLatitude = 0;   // rad
    double poleAngle = 0;          // rad, [0, 2 pi), from `north` through east
};

// Given the geocentric vector of Uranus g (Earth-equatorial frame of the chart's pole) and the
// direction of celestial north in the same frame; returns the Earth's planetocentric longitude and
// latitude and the position angle of the planet's north pole reckoned from that north.
PoleView poleViewOf(const Vec3& g, const Vec3& north);

// Given a vector in an equatorial frame; returns its right ascension in [0, 360) and its
// declination, degrees, in that frame.
struct EquatorialPlace {
    double raDeg = 0;
    double decDeg = 0;
};
EquatorialPlace equatorialPlaceOf(const Vec3& v);

// Given the distances Sun to Uranus and Earth to Uranus (AU); returns 5 log10 of their product.
double distanceModulusOf(double sunDistance, double distance);

// Given a satellite and the planet record of an instant; returns the satellite's visual
// magnitude then: its magnitude at 1 AU from Sun and observer plus the planet's distance modulus,
// V = V(1,0) + 5 log10(r x distance) (Explanatory Supplement to the Astronomical Almanac, 1992).
// No phase term: seen from the Earth the phase angle of Uranus stays under 3.2 degrees.
double satelliteMagnitude(const SatelliteRecord& satellite, const PlanetGeometry& planet);

}  // namespace uf
