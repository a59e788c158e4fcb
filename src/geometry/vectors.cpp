// Vectors, polar forms, angle reduction, Kepler's equation, mean orbital elements and the
// arcsine. Every pi, pi/2 and 2 pi is the chart's constant pi = 3.14159265 or made from it.
#include "geometry/vectors.h"

#include <cmath>

#include "data/constants.h"
#include "geometry/angles.h"
#include "numbers/frac_part.h"

namespace uf {

// Given a matrix, a vector and the transpose flag; returns M x v (flag false) or M^T x v (flag
// true). Each component starts from 0.0 and adds the three products in column order.
double dot(const Vec3& a, const Vec3& b) {
    return (a.x * b.x + a.y * b.y) + a.z * b.z;
}

Vec3 mulMatVec(const Mat3& m, const Vec3& v, bool transpose) {
    const double in[3] = {v.x, v.y, v.z};
    double out[3];
    for (int r = 0; r < 3; ++r) {
        double sum = 0.0;
        for (int c = 0; c < 3; ++c) {
            const double entry = transpose ? m.m[c][r] : m.m[r][c];
            sum = sum + entry * in[c];
        }
        out[r] = sum;
    }
    return {out[0], out[1], out[2]};
}

// Given a pair (x, y); returns its radius and its angle in [0, 2 pi) in radians. Comparisons
// with zero are exact (a negative zero is zero); the axes are handled without the arctangent.
Polar toPolar(double x, double y) {
    const double r = std::sqrt(x * x + y * y);
    if (r == 0) {
        return {0, 0};
    }
    if (x != 0 && y != 0) {
        double angle = std::atan(y / x);
        if (x < 0) {
            angle = angle + chartPi;
        } else if (y < 0) {
            angle = angle + twoPi;
        }
        return {r, angle};
    }
    if (x != 0) {
        return x > 0 ? Polar{x, 0} : Polar{std::fabs(x), chartPi};
    }
    return y > 0 ? Polar{y, chartPi / 2} : Polar{std::fabs(y), -chartPi / 2 + twoPi};
}

// Given a radius and an angle in radians; returns (r cos angle, r sin angle).
Pair fromPolar(double radius, double angle) {
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

// Given a pair and an angle delta in radians; returns the pair turned by delta through its polar
// form. The sum of the angles is not reduced.
Pair rotatePair(double x, double y, double delta) {
    const Polar p = toPolar(x, y);
    return fromPolar(p.radius, p.angle + delta);
}

// Given an angle in radians; returns the same direction in [0, 2 pi) through the signed
// fraction of turns. An angle a hair below zero can round up to exactly 2 pi.
double wrapTwoPi(double a) {
    const double turns = a / twoPi;
    double wrapped = fracPart(turns) * twoPi;
    if (wrapped < 0) {
        wrapped = wrapped + twoPi;
    }
    return wrapped;
}

// Given the mean anomaly M (radians) and the eccentricity e; returns the eccentric anomaly E
// (radians) by Newton's method. A pass whose correction is below 1e-9 is not applied: the value
// before it is returned. After 51 passes the last value is returned, converged or not.
double solveKepler(double meanAnomaly, double eccentricity) {
    const double m = meanAnomaly;
    const double e = eccentricity;
    if (e == 0) {
        return m;
    }
    double anomaly = m;
    for (int pass = 0; pass < 51; ++pass) {
        const double next =
            anomaly + (m - anomaly + e * std::sin(anomaly)) / (1 - e * std::cos(anomaly));
        if (std::fabs(next - anomaly) < 1e-9) {
            return anomaly;
        }
        anomaly = next;
    }
    return anomaly;
}

// Given a sine x; returns arctan(x / sqrt(1 - x^2)) in radians, in (-pi/2, pi/2) for |x| < 1.
// Where the formula has no value (|x| >= 1: a division by zero or the root of a negative
// number) the result is clamped to +pi/2 or -pi/2 with the sign of x, never NaN.
double arcSin(double x) {
    if (x >= 1) {
        return chartPi / 2;
    }
    if (x <= -1) {
        return -chartPi / 2;
    }
    return std::atan(x / std::sqrt(1 - x * x));
}

}  // namespace uf
