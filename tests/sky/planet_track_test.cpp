#include "sky/planet_track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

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

void expectSameRecord(const PrecisePlanet& track, const PrecisePlanet& direct, double T) {
    EXPECT_LE(angleArcsec(track.sky.toward, direct.sky.toward), 0.01) << T;
    EXPECT_LE(angleArcsec(track.sky.north, direct.sky.north), 0.01) << T;
    EXPECT_NEAR(track.geometry.distance, direct.geometry.distance, 1e-6) << T;
    EXPECT_NEAR(track.geometry.poleAngle, direct.geometry.poleAngle, 1e-7) << T;
    EXPECT_NEAR(track.geometry.subEarthLatitude, direct.geometry.subEarthLatitude, 1e-7) << T;
    EXPECT_NEAR(track.geometry.distanceModulus, direct.geometry.distanceModulus, 1e-7) << T;
    EXPECT_NEAR(track.satelliteDays, direct.satelliteDays, 1e-8) << T;
}

TEST(PlanetTrack, InterpolatedPlaceWithinAHundredthOfAnArcsecond) {
    // Random instants of 1999-2040 (the nodes cached come and go), then a run of hourly steps
    // backwards across node boundaries.
    PlanetTrack track;
    std::mt19937 random(12);
    std::uniform_real_distribution<double> day(2451179.5, 2466154.5);
    for (int k = 0; k < 400; ++k) {
        const double T = centuriesOf(day(random));
        expectSameRecord(track.at(T), precisePlanetAt(T), T);
    }
    for (int k = 0; k < 200; ++k) {
        const double T = centuriesOf(2461400.3 - k * 0.75);
        expectSameRecord(track.at(T), precisePlanetAt(T), T);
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
