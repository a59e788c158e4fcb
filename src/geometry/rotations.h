#pragma once
// Rotation matrices between the orbit plane, the ecliptic, the Earth's equator, the planet frame
// of Uranus and the sky frame; each matrix is applied as M x v (mulMatVec, transpose false).
#include "geometry/vectors.h"

namespace uf {

// Orbit plane (x to pericentre) to the frame of omega (argument of pericentre), node and
// inclination, all radians.
Mat3 orbitMatrix(double omega, double node, double inclination);

// Earth-equatorial frame to the planet frame of Uranus (pole at poleRA, poleDec).
Mat3 poleMatrix();

// Planet frame to sky frame, for the planetocentric longitude L and latitude B of the Earth.
Mat3 skyMatrix(double longitude, double latitude);

// Mean equator and equinox of J2000.0 to those of epoch T (Julian centuries from J2000.0),
// IAU 1976 precession angles.
Mat3 precessionMatrix(double T);

// Ecliptic to Earth-equatorial: (y, z) turned by +obliquity about the x axis.
Vec3 eclipticToEquatorial(const Vec3& v);

// Position on a Kepler orbit of semi-major axis a, eccentricity e at eccentric anomaly E, in the
// frame of omega, node, inclination; same length unit as a.
Vec3 orbitToVector(double a, double e, double eccentricAnomaly, double omega, double node,
                   double inclination);

}  // namespace uf
