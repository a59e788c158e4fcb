#include "ephemeris/precise_satellites.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/reference_data.h"
#include "ephemeris/planet_geometry.h"
#include "precise_fixture.h"

namespace uf {
namespace {

TEST(PreciseSatellites, OrbitSizesFromKeplersThirdLaw) {
    // The published semi-major axes (km) of the five satellites, seen from 1 AU.
    const ReferenceData data = loadReferenceData();
    const double kilometres[satelliteCount] = {190900, 266000, 436300, 583500, 129900};
    for (int i = 0; i < satelliteCount; ++i) {
        const double published = kilometres[i] / kilometresPerAu * arcsecPerRadian;
        const double kepler = keplerOrbitSize(data.satellites[i].meanMotion);
        EXPECT_NEAR(kepler / published, 1, 1e-3) << data.satellites[i].name;
        // The chart's own table is larger by 0.45 to 0.49 % (Miranda's by 0.04 %).
        EXPECT_GT(data.satellites[i].orbitSize, kepler) << data.satellites[i].name;
    }
}

TEST(PreciseSatellites, DepthAndSouthUp) {
    // A satellite straight behind the planet's centre, one in front of it to the east.
    PlanetVectors vectors;
    vectors.geocentric = {20, 0, 0};
    vectors.sunDistance = 19.5;
    vectors.poleOfDate = {0, 0, 1};
    vectors.julianDayTT = 2461397.375;
    const PrecisePlanet planet = precisePlanetOf(vectors);
    const ProjectedSatellite behind = projectSatellite({350.2, 0, 0}, planet);
    EXPECT_EQ(behind.offset.east, 0);
    EXPECT_EQ(behind.offset.north, 0);
    EXPECT_DOUBLE_EQ(behind.depth, -10);
    const ProjectedSatellite east = projectSatellite({-70.04, 400, 0}, planet);
    EXPECT_DOUBLE_EQ(east.depth, 2);
    EXPECT_NEAR(east.offset.east, 400 / (20 - 70.04 / arcsecPerRadian), 1e-12);
    EXPECT_EQ(east.offset.north, 0);
    // On the chart: west is +x north up, so east is -x; south up turns it.
    const ChartOffset north = chartOffsetOfSky(east.offset, 20, 0);
    const ChartOffset south = chartOffsetOfSky(east.offset, 20, 1);
    EXPECT_LT(north.x, 0);
    EXPECT_EQ(south.x, -north.x);
}

}  // namespace
}  // namespace uf
