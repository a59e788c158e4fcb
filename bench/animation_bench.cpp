// One whole animation pass off-screen: the time step, the calendar, the five satellites, their
// markers and the status line; and the same with labels, and turned to the zenith. Compare with
// BM_SinCall, one std::sin call in the same binary.
#include <benchmark/benchmark.h>

#include <cmath>

#include "chart/chart.h"
#include "chart/markers.h"
#include "ephemeris/planet_geometry.h"
#include "interactive/animation.h"
#include "interactive/start_up.h"
#include "time/julian_day.h"

namespace {

// Idle polls for ever: the pass never sees a key.
class NoKeys : public uf::ConsoleBackend {
  public:
    std::string readKey(const uf::Raster&) override { return "\r"; }
    std::string pollKey(const uf::Raster&) override { return ""; }
};

// The pass with a view option set: 0 none, 1 labels (initials, compass off), 2 labels on a
// chart turned to the zenith at 52 N (the parallactic angle every pass, no redraw: the instant
// stays).
void animationPass(benchmark::State& bench, int option) {
    const uf::ReferenceData data = uf::loadReferenceData();
    uf::AppState state = uf::startUpState();
    state.view.frame.centreX = 416.0;
    state.view.frame.centreY = 240.0;
    state.view.frame.yAspect = 1.0;
    state.centuriesJ2000 = uf::calendarToJulianDay(12, 22, 2026, 21).centuries;
    state.lastPlanetCenturies = state.centuriesJ2000;
    state.stepCenturies = 1 / 876600.0;
    NoKeys keys;
    uf::Console console(keys);
    console.setGraphicsMode();
    uf::ChartRun run{console, state, data};
    state.view.planet = uf::computePlanetGeometry(data, state.centuriesJ2000);
    state.view.labelsShown = option >= 1;
    if (option == 2) {
        state.view.zenithUp = true;
        state.site = uf::Site{52, 0, 0};
    }
    uf::drawChart(console, state.view, data);
    uf::resetSatellitePlots(state.view);
    for (auto _ : bench) {
        uf::animationPass(run);
        // The marker hand-over of the key step, without the poll.
        uf::handOverSatellitePlots(state.view);
        // Keep the instant near the start so that no recompute is due.
        state.centuriesJ2000 = state.lastPlanetCenturies;
    }
}
void BM_AnimationPass(benchmark::State& bench) {
    animationPass(bench, 0);
}
BENCHMARK(BM_AnimationPass);

void BM_AnimationPassLabels(benchmark::State& bench) {
    animationPass(bench, 1);
}
BENCHMARK(BM_AnimationPassLabels);

void BM_AnimationPassLabelsZenithUp(benchmark::State& bench) {
    animationPass(bench, 2);
}
BENCHMARK(BM_AnimationPassLabelsZenithUp);

void BM_SinCall(benchmark::State& bench) {
    double x = 0.1;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(std::sin(x));
        x += 0.7;
        if (x > 100)
            x = 0.1;
    }
}
BENCHMARK(BM_SinCall);

}  // namespace
