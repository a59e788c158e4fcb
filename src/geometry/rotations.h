#pragma once
// Rotation matrices between the program's frames; each matrix is applied as M x v (mulMatVec,
// transpose false).
//
// Frames. Every comment in the program names a frame by one of these names (all right-handed):
//   orbit plane         x toward the pericentre, z along the orbit's pole (the body moves
//                       counter-clockwise about it)
//   ecliptic of J2000   x toward the equinox, z toward the pole of the mean ecliptic of J2000:
//                       the planets' elements and heliocentric positions
//   mean equator and equinox of J2000
//                       x toward the equinox, z toward the celestial pole of J2000: the ecliptic
//                       of J2000 turned by the obliquity; the planet's pole (poleRA, poleDec)
//   mean equator and equinox of B1950
//                       the Earth's equator of the satellite theory; the theory's pole
//                       (theoryPoleRA, theoryPoleDec)
//   mean equator and equinox of date
//                       those of an epoch T, as precessionMatrix(T) gives them
//   theory's planet equator
//                       the satellite theory's own: x toward right ascension theoryPoleRA + 90
//                       degrees on the B1950 equator, z the reverse of the theory's pole
//   planet frame        z along the north pole of Uranus (poleRA, poleDec); x on the pole's hour
//                       circle, 90 degrees south of the pole; y toward right ascension poleRA + 90
//                       degrees on the J2000 equator
//   sky frame           x from Uranus toward the Earth, z the planet's north pole projected on the
//                       sky, y = z cross x: the observer's right when z is up
//   chart axes          x to the right and y up the chart (celestial west and north when north is
//                       up, east and south when south is up; the mirror reflects x)
// The "chart frame" (ChartFrame) is the plot box on the screen, not one of these.
#include "geometry/vectors.h"

namespace uf {

// Orbit plane to the frame of omega (argument of pericentre), node and inclination, all radians:
// the ecliptic of J2000 for the planets, the theory's planet equator for the satellites.
Mat3 orbitMatrix(double omega, double node, double inclination);

// Mean equator and equinox of J2000 to the planet frame (pole at poleRA, poleDec).
Mat3 poleMatrix();

// Planet frame to sky frame, for the planetocentric longitude L and latitude B of the Earth.
Mat3 skyMatrix(double longitude, double latitude);

// Mean equator and equinox of J2000 to those of date T (Julian centuries from J2000.0), IAU 1976
// precession angles (Lieske et al. 1977).
Mat3 precessionMatrix(double T);

// Ecliptic of J2000 to mean equator and equinox of J2000: (y, z) turned by +obliquity about the
// x axis.
Vec3 eclipticToEquatorial(const Vec3& v);

// Position on a Kepler orbit of semi-major axis a, eccentricity e at eccentric anomaly E, in the
// frame of omega, node, inclination; same length unit as a.
Vec3 orbitToVector(double a, double e, double eccentricAnomaly, double omega, double node,
                   double inclination);

}  // namespace uf
