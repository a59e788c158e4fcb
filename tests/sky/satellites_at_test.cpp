// The satellites at an instant in either reading: the chart's offsets, the offsets on the sky and
// the magnitudes agree with one another, turned and unturned.
#include "sky/satellites_at.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "data/constants.h"
#include "sky/planet_place.h"

namespace uf {
namespace {

constexpr double T = (2461397.375 - julianDayJ2000) / daysPerCentury;  // 2026-12-22 21:00 UT

// Both readings at T, north up and south up, with every number and with the chart's alone.
struct Readings {
    SatellitesAtInstant northUp, southUp, chartOnly;
    double distance = 0;
};

Readings chartTheory(const ReferenceData& data) {
    const PlanetGeometry planet = computePlanetGeometry(data, T);
    return {chartTheorySatellitesAt(data, planet, T, 0, SatelliteNumbers::all),
            chartTheorySatellitesAt(data, planet, T, 1, SatelliteNumbers::all),
            chartTheorySatellitesAt(data, planet, T, 1, SatelliteNumbers::chartOnly),
            planet.distance};
}

Readings precise(const ReferenceData& data) {
    const PrecisePlanet planet = precisePlanetAt(T);
    return {preciseSatellitesAt(data, planet, 0, SatelliteNumbers::all),
            preciseSatellitesAt(data, planet, 1, SatelliteNumbers::all),
            preciseSatellitesAt(data, planet, 1, SatelliteNumbers::chartOnly),
            planet.geometry.distance};
}

TEST(SatellitesAt, BothReadingsAgreeWithinThemselves) {
    const ReferenceData data = loadReferenceData();
    for (const Readings& r : {chartTheory(data), precise(data)}) {
        for (int i = 0; i < satelliteCount; ++i) {
            SCOPED_TRACE(data.satellites[i].name);
            const SatelliteAtInstant& n = r.northUp[i];
            const SatelliteAtInstant& s = r.southUp[i];
            // The north-up record is the chart's when north is up; the sky offsets never turn.
            EXPECT_EQ(n.chart.x, n.northUp.x);
            EXPECT_EQ(n.chart.y, n.northUp.y);
            EXPECT_EQ(s.northUp.x, n.northUp.x);
            EXPECT_EQ(s.sky.east, n.sky.east);
            EXPECT_EQ(s.sky.north, n.sky.north);
            EXPECT_EQ(s.magnitude, n.magnitude);
            // South up turns the chart by half a turn (the chart theory turns in single precision).
            EXPECT_NEAR(s.chart.x, -n.chart.x, 1e-6);
            EXPECT_NEAR(s.chart.y, -n.chart.y, 1e-6);
            // West is +x north up: the sky offsets are the chart's in arc seconds.
            const double arcsecPerRadius = uranusSemiDiameter / r.distance;
            EXPECT_NEAR(n.sky.east, -n.chart.x * arcsecPerRadius, 1e-9);
            EXPECT_NEAR(n.sky.north, n.chart.y * arcsecPerRadius, 1e-9);
            // A satellite of Uranus is seen from the Earth between magnitudes 13 and 17.
            EXPECT_GT(n.magnitude, 13);
            EXPECT_LT(n.magnitude, 17);
            // The chart's alone: the same chart offsets, nothing else.
            const SatelliteAtInstant& c = r.chartOnly[i];
            EXPECT_EQ(c.chart.x, s.chart.x);
            EXPECT_EQ(c.chart.y, s.chart.y);
            EXPECT_EQ(c.chart.depth, s.chart.depth);
            EXPECT_EQ(c.sky.east, 0);
            EXPECT_EQ(c.magnitude, 0);
        }
    }
}

// The two readings differ by at most the chart theory's 2 arc seconds.
TEST(SatellitesAt, TheReadingsDifferByAtMostTwoArcSeconds) {
    const ReferenceData data = loadReferenceData();
    const Readings a = chartTheory(data);
    const Readings b = precise(data);
    for (int i = 0; i < satelliteCount; ++i) {
        EXPECT_NEAR(a.northUp[i].sky.east, b.northUp[i].sky.east, 2.0) << data.satellites[i].name;
        EXPECT_NEAR(a.northUp[i].sky.north, b.northUp[i].sky.north, 2.0) << data.satellites[i].name;
    }
}

// One satellite alone, as a search follows it, is the same to the bit as its entry among the
// five, whichever instants the shared track has seen before.
TEST(SatellitesAt, OneSatelliteAloneIsItsEntryAmongTheFive) {
    const ReferenceData data = loadReferenceData();
    SatelliteSky five(data);
    auto track = std::make_shared<PlanetTrack>();
    SatelliteSky one(data, track);
    track->at(T + 0.01);  // nodes far from the instants below
    for (const double jd : {2461397.375, 2461397.375 + 1.0 / 86400, 2461398.9, 2452000.25}) {
        const SatellitesOnSky all = five.at(jd);
        for (int i = 0; i < satelliteCount; ++i) {
            const SatelliteOnSky alone = one.at(jd, i);
            EXPECT_EQ(alone.sky.east, all[i].sky.east) << jd << " " << i;
            EXPECT_EQ(alone.sky.north, all[i].sky.north) << jd << " " << i;
            EXPECT_EQ(alone.magnitude, all[i].magnitude) << jd << " " << i;
        }
    }
}

}  // namespace
}  // namespace uf
