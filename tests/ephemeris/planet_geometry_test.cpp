/*
 * Checks the path from the mean orbital elements to the view of Uranus from Earth. elementValue is
 * tested by itself first; heliocentric then chains it with solveKepler and orbitToVector to give
 * positions without light time, which serve as an independent geometric place beside the results
 * of computePlanetGeometry. Known values at two epochs are compared within tolerances, and a sweep
 * over six centuries checks ranges. Each test loads its own data, so their order is free.
 */
#include "ephemeris/planet_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "data/constants.h"
#include "geometry/angles.h"
#include "geometry/rotations.h"
#include "geometry/vectors.h"

namespace uf {
namespace {

// Multiply radians by this to get degrees; dividing degrees by it gives radians.
constexpr double degrees = 180 / std::numbers::pi;

// A planet's heliocentric ecliptic position at T from the geometry kernel, AU.
Vec3 heliocentric(const ReferenceData& data, int planet, double T) {
    const double a = elementValue(data, planet, semiMajorAxis, T);
    const double e = elementValue(data, planet, eccentricity, T);
    const double l = elementValue(data, planet, meanLongitude, T);
    const double i = elementValue(data, planet, inclination, T);
    const double node = elementValue(data, planet, ascendingNode, T);
    const double peri = elementValue(data, planet, perihelion, T);
    // Kepler's equation takes the mean anomaly, l - peri, which can be negative because both
    // angles were reduced to one turn separately. The argument of perihelion is likewise peri -
    // node, since peri is measured as a longitude.
    return orbitToVector(a, e, solveKepler(l - peri, e), peri - node, node, i);
}

TEST(ElementValue, PolynomialAndReduction) {
    const ReferenceData data = loadReferenceData();
    // Earth's semi-major axis has only its constant term.
    for (double t : {-3.0, 0.0, 0.5, 10.0}) {
        EXPECT_EQ(elementValue(data, earthIndex, semiMajorAxis, t), 1.000001018);
    }
    // Eccentricity by Horner's rule, unreduced.
    const double t = 0.37;
    const auto& c = data.planets[earthIndex].coeff[eccentricity];
    // The brackets repeat Horner's order of operations, starting from zero at the highest power,
    // so that the rounding agrees and exact equality can hold.
    EXPECT_EQ(elementValue(data, earthIndex, eccentricity, t),
              c[0] + (c[1] + (c[2] + (c[3] + 0) * t) * t) * t);
    // Angles: radians in one turn, for any T.
    EXPECT_EQ(elementValue(data, uranusIndex, perihelion, 0), wrapTwoPi(173.005159 * degToRad));
    EXPECT_EQ(elementValue(data, earthIndex, inclination, 0), 0);
    // Negative T tests the reduction: at T = -20 Earth's mean longitude is about -719887 degrees
    // before whole turns are removed.
    for (double tt : {-20.0, -1.0, -0.001, 0.0, 0.1, 5.0}) {
        for (int planet : {earthIndex, uranusIndex}) {
            // The loop needs the four angle elements to have consecutive indices, from
            // meanLongitude to perihelion.
            for (int el = meanLongitude; el <= perihelion; ++el) {
                const double v = elementValue(data, planet, el, tt);
                EXPECT_GE(v, 0);
                EXPECT_LE(v, twoPi);
            }
        }
    }
    // Earth's mean longitude at T = 0.1: 100.466449 + 3599.93728519 degrees less whole turns.
    EXPECT_NEAR(elementValue(data, earthIndex, meanLongitude, 0.1) / degToRad,
                100.466449 + 3599.93728519 - 0.00000568 * 0.01 - 3600, 1e-7);
}

TEST(PlanetGeometry, ReferenceValuesAtJ2000) {
    const ReferenceData data = loadReferenceData();
    const Vec3 earth = heliocentric(data, earthIndex, 0);
    EXPECT_NEAR(earth.x, -0.177, 0.001);
    EXPECT_NEAR(earth.y, 0.967, 0.001);
    EXPECT_NEAR(earth.z, 0.0, 1e-9);
    const Vec3 uranus = heliocentric(data, uranusIndex, 0);
    const Vec3 g =
        eclipticToEquatorial({uranus.x - earth.x, uranus.y - earth.y, uranus.z - earth.z});
    // atan2 gives about -41.7 degrees, or -2.8 hours; adding 24 brings it to 21.2.
    const double ra = std::atan2(g.y, g.x) * degrees / 15 + 24;
    const double dec = std::atan2(g.z, std::hypot(g.x, g.y)) * degrees;
    EXPECT_NEAR(ra, 21.2, 0.05);
    EXPECT_NEAR(dec, -16.8, 0.05);

    const PlanetGeometry p = computePlanetGeometry(data, 0);
    EXPECT_NEAR(p.distance, 20.7, 0.05);
    // In centuries, the unit of T: 3.28e-06 times 36525 days is about 0.12 day.
    EXPECT_NEAR(p.lightTime, 3.28e-06, 0.005e-06);
    EXPECT_EQ(p.lightTime, p.distance * 1.5812229e-07);
    EXPECT_NEAR(p.subEarthLatitude * degrees, -31.7, 0.05);
    EXPECT_NEAR(p.subEarthLongitude * degrees, 259, 0.5);
    EXPECT_NEAR(p.poleAngle * degrees, 262, 0.5);
    EXPECT_NEAR(p.distanceModulus, 13.1, 0.05);
}

TEST(PlanetGeometry, ReferenceValuesTenYearsLater) {
    const ReferenceData data = loadReferenceData();
    const PlanetGeometry p = computePlanetGeometry(data, 0.1);
    EXPECT_NEAR(p.distance, 20.4, 0.05);
    // The latitude was -31.7 degrees at J2000, so the two epochs cover both signs.
    EXPECT_NEAR(p.subEarthLatitude * degrees, 6.2, 0.05);
    EXPECT_NEAR(p.poleAngle * degrees, 254, 0.5);
    EXPECT_NEAR(p.distanceModulus, 13.1, 0.05);
}

TEST(PlanetGeometry, RangesOverCenturiesBothSidesOfJ2000) {
    const ReferenceData data = loadReferenceData();
    // A step of 1.37 years is no whole number of years, so the samples fall at different points of
    // Earth's orbit and the distance varies with them.
    for (double T = -3; T <= 3; T += 0.0137) {
        const PlanetGeometry p = computePlanetGeometry(data, T);
        EXPECT_GT(p.distance, 17) << T;
        EXPECT_LT(p.distance, 22) << T;
        EXPECT_GE(p.subEarthLongitude, 0) << T;
        // Strictly below a full turn, unlike the elementValue check above, which accepts twoPi
        // itself.
        EXPECT_LT(p.subEarthLongitude, twoPi) << T;
        EXPECT_GT(p.subEarthLatitude, -chartPi / 2) << T;
        EXPECT_LT(p.subEarthLatitude, chartPi / 2) << T;
        EXPECT_GE(p.poleAngle, 0) << T;
        EXPECT_LT(p.poleAngle, twoPi) << T;
        EXPECT_GT(p.distanceModulus, 12) << T;
        EXPECT_LT(p.distanceModulus, 14) << T;
    }
}

}  // namespace
}  // namespace uf

namespace uf {
namespace {

TEST(PlanetGeometry, PlaceFromTheMeanElementsWithTheLightTime) {
    const ReferenceData data = loadReferenceData();
    // At J2000: right ascension 21.2 h, declination -16.8 degrees; the light time takes Uranus
    // back along its orbit by 0.12 day, about 5 arc seconds (4.3" in right ascension).
    const PlanetGeometry p = computePlanetGeometry(data, 0);
    EXPECT_NEAR(p.raDeg, 318.28, 0.01);
    EXPECT_NEAR(p.decDeg, -16.79, 0.01);
    const Vec3 earth = heliocentric(data, earthIndex, 0);
    // Both planets are taken at the same T, so this direction leaves out the light time.
    const Vec3 now = heliocentric(data, uranusIndex, 0);
    const Vec3 g = eclipticToEquatorial({now.x - earth.x, now.y - earth.y, now.z - earth.z});
    // Adding 360 puts the negative atan2 result in the same turn as raDeg, near 318; otherwise the
    // difference would be a whole turn out.
    const double geometricRa = std::atan2(g.y, g.x) * degrees + 360;
    // Degrees become arc seconds, and the cosine of the declination turns a difference in right
    // ascension into an angle on the sky.
    const double shift = (p.raDeg - geometricRa) * 3600 * std::cos(p.decDeg / degrees);
    // The lower bound shows that the light time is applied: without it the shift would be close to
    // zero.
    EXPECT_GT(std::fabs(shift), 3);
    EXPECT_LT(std::fabs(shift), 6);
}

}  // namespace
}  // namespace uf
