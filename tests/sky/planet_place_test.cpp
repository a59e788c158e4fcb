#include "sky/planet_place.h"

#include <gtest/gtest.h>

#include <cmath>

#include "precise_fixture.h"

namespace uf {
namespace {

// Julian centuries from J2000, negative before it: JD 2488070 gives 1.
double centuriesOf(double julianDay) {
    return (julianDay - 2451545) / 36525;
}

TEST(PlanetPlace, AgreesWithTheIndependentEphemeris) {
    const auto rows = test::readPreciseFixture("precise-ephemeris.csv", false);
    // Fatal, so a short or empty read cannot pass by comparing too few rows.
    ASSERT_EQ(rows.size(), 1000u);
    std::vector<double> separations;
    for (const auto& row : rows) {
        const PrecisePlanet planet = precisePlanetAt(centuriesOf(row.julianDay));
        const double s = test::separationArcsec(planet.geometry.raDeg, planet.geometry.decDeg,
                                                row.planetRaDeg, row.planetDecDeg);
        separations.push_back(s);
        EXPECT_LE(s, 1.0) << "JD " << row.julianDay;
        // The distance to a part in a million (the fixture's is single precision).
        EXPECT_NEAR(planet.geometry.distance, row.distance, row.distance * 1e-5) << row.julianDay;
    }
    // Measured: median 0.03", maximum 0.10".
    EXPECT_LE(test::spreadOf(separations).median, 0.2);
}

TEST(PlanetPlace, TwoEvaluationsOfUranusGiveTheSameRecord) {
    // The run's record (Uranus evaluated twice, the last light-time step along the chord) against
    // the three evaluations, from the years -3000 to 5000: the place within a millionth of an arc
    // second (Uranus within a metre, rounding), the distance and the satellites' clock with it.
    for (int k = 0; k <= 80; ++k) {
        const double T = -50 + k * 1.0037;
        const PrecisePlanet a = precisePlanetAtOfRun(T);
        const PrecisePlanet b = precisePlanetAt(T);
        EXPECT_LE(test::separationArcsec(a.geometry.raDeg, a.geometry.decDeg, b.geometry.raDeg,
                                         b.geometry.decDeg),
                  1e-6)
            << T;
        EXPECT_NEAR(a.geometry.distance, b.geometry.distance, 1e-11) << T;
        EXPECT_NEAR(a.satelliteDays, b.satelliteDays, 1e-9) << T;
        EXPECT_NEAR(a.geometry.poleAngle, b.geometry.poleAngle, 1e-9) << T;
    }
}

}  // namespace
}  // namespace uf
