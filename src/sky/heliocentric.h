#pragma once
// Earth and Uranus about the Sun from the VSOP87 planetary theory.
#include "geometry/vectors.h"

namespace uf {

enum class SolarSystemBody { earth, uranus };

// Given a body and a Julian Day of Terrestrial Time; returns its heliocentric position in AU, mean
// equator and equinox of J2000.0: libnova's VSOP87 longitude, latitude and radius (ecliptic of
// J2000.0, FK5) turned onto the equator by the IAU 2006 obliquity of J2000.0 (84381.406").
Vec3 heliocentricEquatorial(SolarSystemBody body, double julianDayTT);

// Given a Julian Day of Terrestrial Time; returns the unit vector of the mean pole of date in the
// J2000.0 equatorial frame (third row of ERFA's IAU 2006 precession matrix, eraPmat06).
Vec3 meanPoleOfDate(double julianDayTT);

}  // namespace uf
