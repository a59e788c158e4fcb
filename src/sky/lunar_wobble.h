#pragma once
// The Earth's monthly wobble about the Earth-Moon barycentre, from the principal terms of the
// Moon's orbit. The planet track takes it out of the Earth's VSOP87 positions before it
// interpolates them and puts it back after, so that what it interpolates is as smooth as the
// barycentre's orbit.
#include "geometry/vectors.h"

namespace uf {

// Given a Julian Day of TT; returns the Earth's position relative to the Earth-Moon barycentre,
// AU, J2000.0 equator: minus the Moon's geocentric position over 82.30 (the Moon's share of the
// pair's mass), the Moon placed by the largest terms of its longitude, latitude and distance
// (Meeus, Astronomical Algorithms, 2nd ed., ch. 47; the direction to about 0.1 degree, the
// distance to about 0.2 %), referred to the equinox of J2000.0 by the general precession.
Vec3 earthAboutBarycentre(double julianDayTT);

}  // namespace uf
