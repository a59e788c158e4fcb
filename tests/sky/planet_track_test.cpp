#include "sky/planet_track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "sky/heliocentric.h"
#include "sky/planet_place.h"

namespace uf {
namespace {

double centuriesOf(double julianDay) {
    return (julianDay - 2451545) / 36525;
}

// Angle between two unit vectors, arc seconds.
double angleArcsec(const Vec3& a, const Vec3& b) {
    const double c =
        std::hypot(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    return std::asin(c) * 206264.80624709636;
}

// The bound the track keeps to: the planet's direction and the sky's north within 0.005" of the
// direct evaluation, and the other numbers of the record to match.
constexpr double boundArcsec = 0.005;

void expectSameRecord(const PrecisePlanet& track, const PrecisePlanet& direct, double T) {
    EXPECT_LE(angleArcsec(track.sky.toward, direct.sky.toward), boundArcsec) << T;
    EXPECT_LE(angleArcsec(track.sky.north, direct.sky.north), boundArcsec) << T;
    EXPECT_NEAR(track.geometry.distance, direct.geometry.distance, 1e-6) << T;
    EXPECT_NEAR(track.geometry.poleAngle, direct.geometry.poleAngle, 1e-7) << T;
    EXPECT_NEAR(track.geometry.subEarthLatitude, direct.geometry.subEarthLatitude, 1e-7) << T;
    EXPECT_NEAR(track.geometry.distanceModulus, direct.geometry.distanceModulus, 1e-7) << T;
    EXPECT_NEAR(track.satelliteDays, direct.satelliteDays, 1e-8) << T;
}

bool sameBits(const Vec3& a, const Vec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST(PlanetTrack, InterpolatedPlaceWithinTheBoundOver1999To2050) {
    // Random instants of 1999-2050 (the nodes cached come and go), then runs at steps from a
    // minute to two years, forwards and backwards, across node boundaries.
    PlanetTrack track;
    std::mt19937 random(12);
    std::uniform_real_distribution<double> day(2451179.5, 2469807.5);
    for (int k = 0; k < 400; ++k) {
        const double T = centuriesOf(day(random));
        expectSameRecord(track.at(T), precisePlanetAt(T), T);
    }
    for (const double stepDays : {1.0 / 1440, 0.75, -0.75, 31.9, -56.1, 365.25, -730.5}) {
        for (int k = 0; k < 25; ++k) {
            const double T = centuriesOf(2461400.3 + k * stepDays);
            expectSameRecord(track.at(T), precisePlanetAt(T), T);
        }
    }
    // The worst place found over 1999-2051 at a 0.93-day step (20,000 instants): 0.00445".
    const double worst = centuriesOf(2452822.86);
    expectSameRecord(track.at(worst), precisePlanetAt(worst), worst);
}

TEST(PlanetTrack, TheSameRecordAtAnyStepAndInAnyOrder) {
    // A record depends on its instant alone: a fresh track, one that has run far away first
    // and one that comes from the other side give the same bits.
    const std::vector<double> instants = {2461400.3, 2461400.3 + 1e-6, 2461432.0, 2455000.5};
    for (const double jd : instants) {
        const double T = centuriesOf(jd);
        PlanetTrack fresh;
        PlanetTrack travelled;
        for (int k = 0; k < 40; ++k)
            travelled.at(centuriesOf(jd + 4000 - k * 97.3));
        PlanetTrack backwards;
        for (int k = 40; k > 0; --k)
            backwards.at(centuriesOf(jd + k * 0.5));
        const PrecisePlanet a = fresh.at(T);
        for (PlanetTrack* other : {&travelled, &backwards}) {
            const PrecisePlanet b = other->at(T);
            EXPECT_TRUE(sameBits(a.sky.toward, b.sky.toward)) << jd;
            EXPECT_TRUE(sameBits(a.sky.north, b.sky.north)) << jd;
            EXPECT_EQ(a.geometry.distance, b.geometry.distance) << jd;
            EXPECT_TRUE(sameBits(fresh.earthAt(jd), other->earthAt(jd))) << jd;
        }
    }
}

TEST(PlanetTrack, EarthWithinItsBound) {
    // The Earth alone (the Sun's direction for the night's searches): within 3e-7 AU.
    PlanetTrack track;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> day(2451179.5, 2469807.5);
    for (int k = 0; k < 300; ++k) {
        const double jd = day(random);
        const Vec3 a = track.earthAt(jd);
        const Vec3 b = heliocentricEquatorial(SolarSystemBody::earth, jd);
        EXPECT_LE(std::hypot(a.x - b.x, a.y - b.y, a.z - b.z), 3e-7) << jd;
    }
}

TEST(PlanetTrack, EvaluatesSparsely) {
    // A year of hourly passes: one Earth node every 32 days and one Uranus node every 56.
    PlanetTrack track;
    for (int k = 0; k < 24 * 365; ++k)
        track.at(centuriesOf(2461000.5 + k / 24.0));
    // The nodes the year spans and the eight of the window, for each body.
    EXPECT_LE(track.evaluations(), (365 / 32 + 1 + 8) + (365 / 56 + 1 + 8));
}

}  // namespace
}  // namespace uf
