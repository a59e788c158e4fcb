/*
 * Turns each fixture row's Julian day into centuries, evaluates the planet there, and holds its
 * direction and distance to the row's, then the median separation to a tighter limit.
 */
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

}  // namespace
}  // namespace uf
