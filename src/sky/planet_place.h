#pragma once
// Uranus as seen from the centre of the Earth at one instant, from the VSOP87 theory of Earth and
// Uranus: the astrometric geocentric vector (light time applied, mean equator and equinox of
// J2000.0) and the precise planet record made from it.
#include <functional>

#include "ephemeris/precise_planet.h"
#include "geometry/vectors.h"

namespace uf {

// Given T, Julian centuries of Universal Time from JD 2451545.0; returns the Julian Day of
// Terrestrial Time of that instant.
double julianDayTTOf(double T);

// Given the instant (Julian Day of TT), the Earth's heliocentric position then and Uranus's
// heliocentric position as a function of the Julian Day of TT (AU, J2000.0 equator); returns the
// planet's vectors with the light time solved by iteration (Uranus where it was when the light
// now arriving left it).
PlanetVectors planetVectorsOf(double julianDayTT, const Vec3& earth,
                              const std::function<Vec3(double)>& uranusAt);

// Given T (Julian centuries of UT from JD 2451545.0); returns the precise planet record, with
// Earth and Uranus evaluated directly (about 24,000 sines: for single instants; the animation
// reads a PlanetTrack instead).
PrecisePlanet precisePlanetAt(double T);

// The same record with Uranus evaluated twice instead of three times: at the instant and where
// the light left it, the last light-time correction (a fraction of a second) taken along the
// chord between the two. The chord's velocity differs from Uranus's by its acceleration over the
// light time (under 0.1 m/s), so that Uranus lies within a few centimetres of precisePlanetAt's
// (1e-11 radians). For the instants of a run too far apart for a track.
PrecisePlanet precisePlanetAtOfRun(double T);

}  // namespace uf
