#pragma once
// Vectors, 3x3 matrices, polar forms, angle reduction, Kepler's equation, mean orbital elements
// and an arcsine built on the arctangent. Pure functions; angles in radians; every pi, pi/2 and
// 2 pi is formed from the chart's pi, chartPi = 3.14159265 (geometry/angles.h).

namespace uf {

// A vector in a right-handed Cartesian frame; the producer states which frame.
struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

// A 3x3 matrix addressed as m[row][column].
struct Mat3 {
    double m[3][3] = {};
};

// A pair of rectangular coordinates.
struct Pair {
    double x = 0;
    double y = 0;
};

// Polar form of a pair: radius >= 0 and angle in radians.
struct Polar {
    double radius = 0;
    double angle = 0;
};

// The scalar product a . b, summed as (ax bx + ay by) + az bz; a and b in one frame.
double dot(const Vec3& a, const Vec3& b);

// M x v, or M^T x v when transpose is set; each component summed from 0.0 over c = 0, 1, 2.
Vec3 mulMatVec(const Mat3& m, const Vec3& v, bool transpose);

// Radius and angle in [0, 2 pi) of the pair (x, y); (0, 0) gives radius 0 and angle 0.
Polar toPolar(double x, double y);

// (r cos angle, r sin angle).
Pair fromPolar(double radius, double angle);

// The pair turned by delta through its polar form; the angle sum is not reduced.
Pair rotatePair(double x, double y, double delta);

// The same direction as a, in [0, 2 pi).
double wrapTwoPi(double a);

// Eccentric anomaly E for mean anomaly M (radians) and eccentricity e, by Newton's method
// (at most 51 corrections, tolerance 1e-9 rad).
double solveKepler(double meanAnomaly, double eccentricity);

// arctan(x / sqrt(1 - x^2)) for |x| < 1, in (-pi/2, pi/2).
double arcSin(double x);

}  // namespace uf
