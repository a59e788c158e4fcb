// Rotation matrices between the program's frames (named in rotations.h), the obliquity rotation
// and the placing of a body on its Kepler orbit. Every matrix is applied as M x v (mulMatVec,
// transpose false).
#include "geometry/rotations.h"

#include <cmath>

#include "data/constants.h"
#include "geometry/angles.h"

namespace uf {

// Given the argument of pericentre omega, the node and the inclination (radians); returns the
// matrix whose columns are the unit vectors toward the pericentre, 90 degrees ahead of it in the
// orbit, and along the orbit's pole, in the frame of the three angles.
Mat3 orbitMatrix(double omega, double node, double inclination) {
    const double cw = std::cos(omega);
    const double sw = std::sin(omega);
    const double cn = std::cos(node);
    const double sn = std::sin(node);
    const double ci = std::cos(inclination);
    const double si = std::sin(inclination);
    Mat3 r;
    r.m[0][0] = cw * cn - sw * sn * ci;
    r.m[0][1] = -sw * cn - cw * sn * ci;
    r.m[0][2] = sn * si;
    r.m[1][0] = cw * sn + sw * cn * ci;
    r.m[1][1] = -sw * sn + cw * cn * ci;
    r.m[1][2] = -cn * si;
    r.m[2][0] = sw * si;
    r.m[2][1] = cw * si;
    r.m[2][2] = ci;
    return r;
}

// Returns the matrix from the mean equator and equinox of J2000 to the planet frame, built from
// the pole's right ascension poleRA and declination poleDec (radians) through the
// co-declination; its row 2 is the pole's unit vector. The same on every call.
Mat3 poleMatrix() {
    const double coDec = chartPi / 2 - poleDec;
    const double ca = std::cos(coDec);
    const double sa = std::sin(coDec);
    const double cra = std::cos(poleRA);
    const double sra = std::sin(poleRA);
    Mat3 r;
    r.m[0][0] = ca * cra;
    r.m[0][1] = ca * sra;
    r.m[0][2] = -sa;
    r.m[1][0] = -sra;
    r.m[1][1] = cra;
    r.m[1][2] = 0;
    r.m[2][0] = sa * cra;
    r.m[2][1] = sa * sra;
    r.m[2][2] = ca;
    return r;
}

// Given the Earth's planetocentric longitude and latitude (radians); returns the matrix from the
// planet frame to the sky frame, whose row 0 is the unit vector from the planet toward the Earth.
Mat3 skyMatrix(double longitude, double latitude) {
    const double cl = std::cos(longitude);
    const double sl = std::sin(longitude);
    const double cb = std::cos(latitude);
    const double sb = std::sin(latitude);
    Mat3 r;
    r.m[0][0] = cl * cb;
    r.m[0][1] = sl * cb;
    r.m[0][2] = sb;
    r.m[1][0] = -sl;
    r.m[1][1] = cl;
    r.m[1][2] = 0;
    r.m[2][0] = -sb * cl;
    r.m[2][1] = -sb * sl;
    r.m[2][2] = cb;
    return r;
}

// Given T in Julian centuries from J2000.0; returns the matrix from the mean equator and equinox
// of J2000 to those of date T, R3(-z) R2(theta) R3(-zeta) (rotations of the axes). The angles are
// those of the IAU 1976 precession, in arc seconds, with J2000.0 as the fixed epoch:
//   zeta  = 2306.2181 T + 0.30188 T^2 + 0.017998 T^3
//   z     = 2306.2181 T + 1.09468 T^2 + 0.018203 T^3
//   theta = 2004.3109 T - 0.42665 T^2 - 0.041833 T^3
// turned into radians with the chart's degToRad / 3600.
//
// Reference:
//    Lieske, J.H., Lederle, T., Fricke, W. & Morando, B., 1977, Expressions for the precession
//    quantities based upon the IAU (1976) system of astronomical constants, Astron. Astrophys.
//    58, 1-16.
Mat3 precessionMatrix(double T) {
    const double radPerArcsec = degToRad / 3600;
    const double t2 = T * T;
    const double t3 = t2 * T;
    const double zeta = (2306.2181 * T + 0.30188 * t2 + 0.017998 * t3) * radPerArcsec;
    const double z = (2306.2181 * T + 1.09468 * t2 + 0.018203 * t3) * radPerArcsec;
    const double theta = (2004.3109 * T - 0.42665 * t2 - 0.041833 * t3) * radPerArcsec;
    const double cze = std::cos(zeta);
    const double sze = std::sin(zeta);
    const double cz = std::cos(z);
    const double sz = std::sin(z);
    const double ct = std::cos(theta);
    const double st = std::sin(theta);
    Mat3 r;
    r.m[0][0] = cze * ct * cz - sze * sz;
    r.m[0][1] = -sze * ct * cz - cze * sz;
    r.m[0][2] = -st * cz;
    r.m[1][0] = cze * ct * sz + sze * cz;
    r.m[1][1] = -sze * ct * sz + cze * cz;
    r.m[1][2] = -st * sz;
    r.m[2][0] = cze * st;
    r.m[2][1] = -sze * st;
    r.m[2][2] = ct;
    return r;
}

// Given a vector in the ecliptic of J2000; returns it in the mean equator and equinox of J2000:
// x unchanged, (y, z) turned by +obliquity through the polar form.
Vec3 eclipticToEquatorial(const Vec3& v) {
    const Pair yz = rotatePair(v.y, v.z, obliquity);
    return {v.x, yz.x, yz.y};
}

// Given the semi-major axis a, the eccentricity e, the eccentric anomaly E (radians) and the
// angles omega, node, inclination (radians); returns the body's position relative to the
// central body in the frame of the three angles, in the unit of a.
Vec3 orbitToVector(double a, double e, double eccentricAnomaly, double omega, double node,
                   double inclination) {
    const Vec3 inPlane{(std::cos(eccentricAnomaly) - e) * a,
                       std::sin(eccentricAnomaly) * std::sqrt(1 - e * e) * a, 0};
    return mulMatVec(orbitMatrix(omega, node, inclination), inPlane, false);
}

}  // namespace uf
