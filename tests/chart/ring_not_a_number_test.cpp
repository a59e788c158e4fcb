// A chart whose planet geometry is not a number (an instant beyond the theory's range, or a step
// grown past it) draws no ring and computes none of its points: a full redraw then costs what
// any other does, however many passes recompute it.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/chart_ring.h"
#include "chart_test_state.h"
#include "geometry/angles.h"

namespace uf {
namespace {

TEST(RingNotANumber, NoSegmentIsVisited) {
    test::ChartState state = test::chartState();
    const double nan = std::nan("");
    const PlanetGeometry seen = test::planetSeenAt(1.1, -0.35, 4.5);
    const PlanetGeometry geometries[] = {
        [&] {
            PlanetGeometry p = seen;
            p.subEarthLongitude = nan;
            return p;
        }(),
        [&] {
            PlanetGeometry p = seen;
            p.subEarthLatitude = nan;
            return p;
        }(),
        [&] {
            PlanetGeometry p = seen;
            p.poleAngle = nan;
            return p;
        }(),
    };
    for (const PlanetGeometry& planet : geometries) {
        state.view.planet = planet;
        int visits = 0;
        forEachRingSegment(ringViewOf(state.view), 0, chartPi, 1 / (state.view.scale * 40),
                           [&](const RingPoint&, const RingPoint&) { ++visits; });
        EXPECT_EQ(visits, 0);
    }
    // The same chart with a planet that is a number has its ring.
    state.view.planet = seen;
    int visits = 0;
    forEachRingSegment(ringViewOf(state.view), 0, chartPi, 1 / (state.view.scale * 40),
                       [&](const RingPoint&, const RingPoint&) { ++visits; });
    EXPECT_GT(visits, 0);
}

}  // namespace
}  // namespace uf
