// Cost of a full chart redraw at the default scale and after 10, 20 and 40 presses of Z, for the
// planet of 2026 December 22 (ring open some 40 degrees) and for a ring seen exactly edge-on,
// which crosses the screen at every zoom, also with the chart turned by 30 degrees (--rotate). The
// zoomed redraws should cost about as much as the default one: the work follows what is on the
// screen, not the scale.
#include <benchmark/benchmark.h>

#include <cmath>

#include "chart/chart.h"
#include "console/console.h"
#include "data/reference_data.h"
#include "doubles/key_queue.h"
#include "ephemeris/planet_geometry.h"
#include "interactive/start_up.h"

namespace {

uf::AppState benchState(bool edgeOn, int zooms, double rotation) {
    const uf::ReferenceData data = uf::loadReferenceData();
    uf::AppState state = uf::startUpState();
    state.view.frame.centreX = 416.0;
    state.view.frame.centreY = 240.0;
    state.view.frame.yAspect = 1.0;
    state.view.planet = uf::computePlanetGeometry(data, (2461397.375 - 2451545) / 36525);
    if (edgeOn)
        state.view.planet.subEarthLatitude = 0;
    state.view.scale = std::ldexp(state.defaultScale, zooms);
    state.view.rotation = rotation;
    return state;
}

void chartRedraw(benchmark::State& bench, bool edgeOn, double rotation = 0) {
    const uf::ReferenceData data = uf::loadReferenceData();
    const uf::AppState state = benchState(edgeOn, static_cast<int>(bench.range(0)), rotation);
    uf::KeyQueue keys;
    uf::Console console(keys);
    for (auto _ : bench) {
        uf::drawChart(console, state.view, data);
        benchmark::DoNotOptimize(console.raster().data());
    }
}

void chartRedrawOpenRing(benchmark::State& bench) {
    chartRedraw(bench, false);
}
void chartRedrawEdgeOnRing(benchmark::State& bench) {
    chartRedraw(bench, true);
}
void chartRedrawEdgeOnRingTurned(benchmark::State& bench) {
    chartRedraw(bench, true, 30);
}

BENCHMARK(chartRedrawOpenRing)->ArgName("zooms")->Arg(0)->Arg(10)->Arg(20)->Arg(40);
BENCHMARK(chartRedrawEdgeOnRing)->ArgName("zooms")->Arg(0)->Arg(10)->Arg(20)->Arg(40)->Arg(60);
BENCHMARK(chartRedrawEdgeOnRingTurned)
    ->ArgName("zooms")
    ->Arg(0)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(60);

}  // namespace
