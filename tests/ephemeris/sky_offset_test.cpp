#include "ephemeris/sky_offset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "data/constants.h"
#include "ephemeris/precise_planet.h"
#include "ephemeris/precise_satellites.h"

namespace uf {
namespace {

constexpr double radPerDeg = std::numbers::pi / 180;

Vec3 direction(double raDeg, double decDeg) {
    const double ra = raDeg * radPerDeg;
    const double dec = decDeg * radPerDeg;
    return {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
}

TEST(SkyOffset, BasisPointsEastAndNorth) {
    const SkyBasis basis = skyBasisOf({1, 0, 0}, {0, 0, 1});
    EXPECT_EQ(basis.east.x, 0);
    EXPECT_EQ(basis.east.y, 1);
    EXPECT_EQ(basis.east.z, 0);
    EXPECT_EQ(basis.north.x, 0);
    EXPECT_EQ(basis.north.y, 0);
    EXPECT_EQ(basis.north.z, 1);
    // A pole tilted toward +x: north stays across the line of sight and of unit length.
    const Vec3 pole{std::sin(0.01), 0, std::cos(0.01)};
    const SkyBasis tilted = skyBasisOf(direction(30, 20), pole);
    const Vec3& n = tilted.north;
    const Vec3& t = tilted.toward;
    EXPECT_NEAR(n.x * t.x + n.y * t.y + n.z * t.z, 0, 1e-15);
    EXPECT_NEAR(std::hypot(n.x, n.y, n.z), 1, 1e-15);
}

TEST(SkyOffset, TheDirectionOfAnOffsetProjectsBackAndAstrometricOffsetsWrapRightAscension) {
    const SkyBasis basis = skyBasisOf(direction(359.99, 23.5), {0.001, 0.002, 1});
    for (const SkyOffset& offset :
         {SkyOffset{0, 0}, SkyOffset{40.5, -12.25}, SkyOffset{-3600, 7}}) {
        const SkyOffset back = skyOffsetOfDirection(basis, directionOfSkyOffset(basis, offset));
        EXPECT_NEAR(back.east, offset.east, 1e-9);
        EXPECT_NEAR(back.north, offset.north, 1e-9);
    }
    // 0.01 degree each side of 0h at declination 60: 72" of right ascension, 36" on the sky.
    const SkyOffset across = raDecOffsetOf(359.99, 60, 0.01, 60);
    EXPECT_NEAR(across.east, 36, 1e-9);
    EXPECT_NEAR(across.north, 0, 1e-12);
    const SkyOffset down = raDecOffsetOf(10, -30, 10, -30.01);
    EXPECT_NEAR(down.north, -36, 1e-9);
}

TEST(SkyOffset, PlacesAroundThePlanet) {
    // The planet at RA 300, Dec -20 with the J2000 pole as north: a place 10" further in
    // declination is 10" north, one 10" / cos(dec) further in right ascension is 10" east.
    const SkyBasis sky = skyBasisOf(direction(300, -20), {0, 0, 1});
    const double arcsec = 1.0 / 3600;
    const struct {
        double raDeg, decDeg, east, north;
    } cases[] = {
        {300, -20, 0, 0},
        {300, -20 + 10 * arcsec, 0, 10},
        {300 + 10 * arcsec / std::cos(20 * radPerDeg), -20, 10, 0},
        {300 - 40 * arcsec / std::cos(20 * radPerDeg), -20, -40, 0},
    };
    for (const auto& c : cases) {
        const SkyOffset offset = skyOffsetOfPlace(sky, c.raDeg, c.decDeg);
        // A parallel of declination curves away from the tangent plane's east line by
        // d^2 tan(dec) / 2: 0.0014" over 40".
        EXPECT_NEAR(offset.east, c.east, 2e-3) << c.raDeg << " " << c.decDeg;
        EXPECT_NEAR(offset.north, c.north, 2e-3) << c.raDeg << " " << c.decDeg;
    }
    const SkyOffset far = skyOffsetOfPlace(sky, 120, 20);
    EXPECT_TRUE(std::isnan(far.east) && std::isnan(far.north));
}

TEST(SkyOffset, ChartOffsetsNorthAndSouthUp) {
    const SkyOffset offset{3.5, -7.25};
    const double distance = 19.5;
    const ChartOffset north = chartOffsetOfSky(offset, distance, 0);
    EXPECT_EQ(north.x, -3.5 * distance / uranusSemiDiameter);
    EXPECT_EQ(north.y, -7.25 * distance / uranusSemiDiameter);
    EXPECT_EQ(north.depth, 0);
    const ChartOffset south = chartOffsetOfSky(offset, distance, 1);
    EXPECT_EQ(south.x, -north.x);
    EXPECT_EQ(south.y, -north.y);
}

TEST(SkyOffset, ASatelliteAndAStarAtItsPlaceShareTheOffset) {
    // A satellite's offset from its vector, and the offset of a "star" at the satellite's own
    // right ascension and declination as seen from the Earth's centre, agree.
    PlanetVectors vectors;
    vectors.geocentric = {14.2, -11.9, -5.1};
    vectors.sunDistance = 19.8;
    vectors.poleOfDate = {-0.0027, -0.0012, 0.999996};
    const double length =
        std::hypot(vectors.poleOfDate.x, vectors.poleOfDate.y, vectors.poleOfDate.z);
    vectors.poleOfDate = {vectors.poleOfDate.x / length, vectors.poleOfDate.y / length,
                          vectors.poleOfDate.z / length};
    vectors.julianDayTT = 2461397.375;
    const PrecisePlanet planet = precisePlanetOf(vectors);
    const Vec3 v{420.5, -611.25, 233.0};  // arc seconds at 1 AU
    const ProjectedSatellite satellite = projectSatellite(v, planet);
    const Vec3& g = vectors.geocentric;
    const Vec3 seen{g.x + v.x / arcsecPerRadian, g.y + v.y / arcsecPerRadian,
                    g.z + v.z / arcsecPerRadian};
    const double ra = std::atan2(seen.y, seen.x) / radPerDeg + 360;
    const double dec = std::atan2(seen.z, std::hypot(seen.x, seen.y)) / radPerDeg;
    const SkyOffset star = skyOffsetOfPlace(planet.sky, ra, dec);
    EXPECT_NEAR(star.east, satellite.offset.east, 1e-9);
    EXPECT_NEAR(star.north, satellite.offset.north, 1e-9);
}

}  // namespace
}  // namespace uf
