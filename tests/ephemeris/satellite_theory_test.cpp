#include "ephemeris/satellite_theory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/constants.h"
#include "ephemeris/satellite_fixture.h"
#include "geometry/rotations.h"

namespace uf {
namespace {

using test::FixtureRow;
using test::satelliteIndex;

TEST(SatelliteTheory, AgreesWithAnIndependentEphemeris) {
    const ReferenceData data = loadReferenceData();
    const std::vector<FixtureRow> rows = test::readSatelliteFixture();
    ASSERT_EQ(rows.size(), 150u);
    for (const FixtureRow& row : rows) {
        const int i = satelliteIndex(data, row.satellite);
        ASSERT_GE(i, 0) << row.satellite;
        const double T = (row.julianDay - 2451545) / 36525;
        const PlanetGeometry planet = computePlanetGeometry(data, T);
        const ChartOffset offset = computeSatelliteOffsets(data, planet, T, 0)[i];
        const double east = -offset.x * 35.02 / planet.distance;
        const double north = offset.y * 35.02 / planet.distance;
        EXPECT_LE(std::hypot(east - row.east, north - row.north), 2.5)
            << row.satellite << " at JD " << row.julianDay << ": east " << east << " north "
            << north << ", expected " << row.east << " " << row.north;
    }
}

TEST(SatelliteTheory, SatelliteDaysFromTheLightTimeCorrectedInstant) {
    EXPECT_EQ(satelliteDays(0, 0), 7305.5);
    const double tau = 3.2764372367693131e-06;
    EXPECT_EQ(satelliteDays(0.1, tau), ((0.1 - tau) * 36525 + 2451545) + -2444239.5);
    EXPECT_NEAR(satelliteDays(0.1, tau), 7305.5 + 3652.5 - tau * 36525, 1e-8);
}

// A record with no periodic terms: zero eccentricity and inclination, the orbit a circle on the
// planet's equator.
SatelliteRecord bareRecord(double epochLongitude, double meanMotion) {
    SatelliteRecord m;
    m.orbitSize = 500;
    m.meanLongitudeAtEpoch = epochLongitude;
    m.meanMotion = meanMotion;
    return m;
}

void expectSameVector(const Vec3& a, const Vec3& b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

TEST(SatelliteTheory, LongitudeFrequenciesAreRadiansPerDay) {
    // At t = 1000 a term of frequency 1e-3 has the argument 1 radian, not 2 pi radians.
    SatelliteRecord withTerm = bareRecord(0, 0);
    withTerm.longitudeTerms[0] = {0.5, 1e-3, 0};
    const Vec3 v = satelliteVector(withTerm, 1000);
    expectSameVector(v, satelliteVector(bareRecord(0.5 * std::sin(1.0), 0), 1000));
    const Vec3 withTwoPi = satelliteVector(bareRecord(0.5 * std::sin(twoPi), 0), 1000);
    EXPECT_GT(std::hypot(v.x - withTwoPi.x, v.y - withTwoPi.y, v.z - withTwoPi.z), 100);
}

TEST(SatelliteTheory, EccentricityAndInclinationFrequenciesAreCyclesPerDay) {
    // A quarter cycle per day at t = 1: the argument is pi/2, as a fixed phase of pi/2 gives.
    const double t = 1;
    for (bool inclinationTable : {false, true}) {
        SatelliteRecord moving = bareRecord(0.3, 0);
        SatelliteRecord fixed = bareRecord(0.3, 0);
        VectorTerm& m = inclinationTable ? moving.inclinationTerms[0] : moving.eccentricityTerms[0];
        VectorTerm& f = inclinationTable ? fixed.inclinationTerms[0] : fixed.eccentricityTerms[0];
        m = {0.01, 0.25, 0};
        f = {0.01, 0, chartPi / 2};
        expectSameVector(satelliteVector(moving, t), satelliteVector(fixed, t));
    }
}

TEST(SatelliteTheory, EveryTermOfEveryTableIsUsed) {
    const ReferenceData data = loadReferenceData();
    const double t = 9000.25;
    // Each change touches only the last term of one table; the position must move.
    const std::vector<std::function<void(SatelliteRecord&)>> changes = {
        [](SatelliteRecord& m) { m.longitudeTerms[2].amplitude *= 2; },
        [](SatelliteRecord& m) { m.eccentricityTerms[4].amplitude *= 2; },
        [](SatelliteRecord& m) {
            m.inclinationTerms[1].amplitude = m.inclinationTerms[0].amplitude;
        },
    };
    for (int i = 0; i < satelliteCount; ++i) {
        const Vec3 base = satelliteVector(data.satellites[i], t);
        for (std::size_t c = 0; c < changes.size(); ++c) {
            SatelliteRecord changed = data.satellites[i];
            changes[c](changed);
            const Vec3 v = satelliteVector(changed, t);
            EXPECT_TRUE(v.x != base.x || v.y != base.y || v.z != base.z) << i << " " << c;
        }
    }
    // Miranda's second inclination term is all zeros: any frequency and phase with a zero
    // amplitude leave the position as it is.
    SatelliteRecord miranda = data.satellites[4];
    miranda.inclinationTerms[1] = {0, 0.3, 1.1};
    expectSameVector(satelliteVector(miranda, t), satelliteVector(data.satellites[4], t));
}

TEST(SatelliteTheory, SumsAtTheEpochAreTheTermsAtTheirPhases) {
    const ReferenceData data = loadReferenceData();
    // Ariel at t = 0: the mean longitude is the epoch value plus each amplitude times the sine
    // of its phase, added in table order.
    const SatelliteRecord& ariel = data.satellites[0];
    double longitude = ariel.meanLongitudeAtEpoch;
    for (const LongitudeTerm& term : ariel.longitudeTerms) {
        longitude = term.amplitude * std::sin(term.phase) + longitude;
    }
    SatelliteRecord folded = ariel;
    folded.meanLongitudeAtEpoch = longitude;
    for (LongitudeTerm& term : folded.longitudeTerms)
        term = {};
    expectSameVector(satelliteVector(ariel, 0), satelliteVector(folded, 0));

    // Miranda at t = 0: the inclination vector is its first term alone, so the orbit is the one
    // of node 5.7 (wrapped) and the term's amplitude as the sine of half the inclination. Its
    // orbit pole, from two points of the same orbit carried back to the planet's equator, shows
    // both.
    const SatelliteRecord& miranda = data.satellites[4];
    SatelliteRecord later = miranda;
    later.meanLongitudeAtEpoch += 1;
    const Vec3 a = satelliteVector(miranda, 0);
    const Vec3 b = satelliteVector(later, 0);
    Vec3 pole{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    // Undo the precession and the two rotations onto the Earth's equator.
    const double bAngle = chartPi / 2 - theoryPoleDec;
    const double aAngle = chartPi / 2 + theoryPoleRA;
    pole = mulMatVec(precessionMatrix(-0.5), pole, true);
    const Vec3 z{std::cos(aAngle) * pole.x + std::sin(aAngle) * pole.y,
                 -std::sin(aAngle) * pole.x + std::cos(aAngle) * pole.y, pole.z};
    const double c = std::cos(bAngle + chartPi), s = std::sin(bAngle + chartPi);
    const Vec3 local{z.x, c * z.y + s * z.z, -s * z.y + c * z.z};
    const double length = std::sqrt(local.x * local.x + local.y * local.y + local.z * local.z);
    const double inclination = std::acos(local.z / length);
    EXPECT_NEAR(inclination, 2 * std::asin(0.03787171), 1e-9);
    // The pole of an orbit with node N lies at longitude N - 90 degrees.
    const double fullTurn = 2 * std::acos(-1.0);
    const double node = std::fmod(std::atan2(local.y, local.x) + fullTurn / 4 + fullTurn, fullTurn);
    // toPolar moves the fourth-quadrant angle by the chart's 2 pi, 7.2e-9 short of a full turn.
    EXPECT_NEAR(node, 5.7 - (fullTurn - twoPi), 1e-9);
}

TEST(SatelliteTheory, SouthUpTurnsXAndYAndKeepsDepth) {
    const ReferenceData data = loadReferenceData();
    for (double T : {-0.4, 0.0, 0.26, 0.35}) {
        const PlanetGeometry planet = computePlanetGeometry(data, T);
        const auto north = computeSatelliteOffsets(data, planet, T, 0);
        const auto south = computeSatelliteOffsets(data, planet, T, 1);
        for (int i = 0; i < satelliteCount; ++i) {
            EXPECT_EQ(south[i].depth, north[i].depth);
            // Half a turn of the chart's pi, 3.6e-9 short of the true one.
            EXPECT_NEAR(south[i].x, -north[i].x, 1e-7);
            EXPECT_NEAR(south[i].y, -north[i].y, 1e-7);
        }
    }
}

TEST(SatelliteTheory, StraightBehindThePlanet) {
    const ReferenceData data = loadReferenceData();
    const PlanetGeometry planet = computePlanetGeometry(data, 0.2);
    // 100 arc seconds at 1 AU beyond the centre, along the line of sight, back in the
    // Earth-equatorial frame.
    const Mat3 sky = skyMatrix(planet.subEarthLongitude, planet.subEarthLatitude);
    const Vec3 v = mulMatVec(poleMatrix(), mulMatVec(sky, {-100, 0, 0}, true), true);
    const ChartOffset offset = projectOnSky(v, planet, 0);
    EXPECT_NEAR(offset.depth, -100 / 35.02, 1e-12);
    EXPECT_NEAR(offset.x, 0, 1e-12);
    EXPECT_NEAR(offset.y, 0, 1e-12);
}

TEST(SatelliteTheory, OffsetsDependOnlyOnTheInstantAndTheGeometry) {
    const ReferenceData data = loadReferenceData();
    const PlanetGeometry planet = computePlanetGeometry(data, 0.27);
    const auto first = computeSatelliteOffsets(data, planet, 0.27, 0);
    const auto again = computeSatelliteOffsets(data, planet, 0.27, 0);
    const double t = satelliteDays(0.27, planet.lightTime);
    for (int i = 0; i < satelliteCount; ++i) {
        EXPECT_EQ(first[i].x, again[i].x);
        EXPECT_EQ(first[i].y, again[i].y);
        const ChartOffset direct = projectOnSky(satelliteVector(data.satellites[i], t), planet, 0);
        EXPECT_EQ(first[i].x, direct.x);
        EXPECT_EQ(first[i].y, direct.y);
        EXPECT_EQ(first[i].depth, direct.depth);
        // Each satellite stays within its orbit's reach: orbitSize over the planet's radius.
        const double reach = data.satellites[i].orbitSize * 1.01 / 35.02;
        EXPECT_LT(std::hypot(first[i].x, first[i].y, first[i].depth), reach);
    }
}

}  // namespace
}  // namespace uf
