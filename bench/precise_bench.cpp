// The precise chart's animation pass, beside the default one (BM_AnimationPass, and the same
// passes as here) and one std::sin call (BM_SinCall) of the same binary: the planet record from
// the interpolated VSOP87 track and the mended satellites. The instant moves on with every pass,
// so that the VSOP87 evaluations at the nodes are paid for as they fall due.
#include <benchmark/benchmark.h>

#include "app/animation.h"
#include "app/start_up.h"
#include "chart/chart.h"
#include "chart/markers.h"
#include "ephemeris/planet_geometry.h"
#include "sky/planet_place.h"
#include "sky/planet_track.h"
#include "time/julian_day.h"

namespace {

class NoKeys : public uf::ConsoleBackend {
  public:
    std::string readKey(const uf::Raster&) override { return "\r"; }
    std::string pollKey(const uf::Raster&) override { return ""; }
};

// Passes of the chart, precise or not, at the step, the instant moving on.
void passes(benchmark::State& bench, double stepHours, bool precise) {
    const uf::ReferenceData data = uf::loadReferenceData();
    uf::AppState state = uf::startUpState();
    state.precise = precise;
    state.view.precise = precise ? 1 : 0;
    state.view.frame.centreX = 416.0;
    state.view.frame.centreY = 240.0;
    state.view.frame.yAspect = 1.0;
    state.centuriesJ2000 = uf::calendarToJulianDay(12, 22, 2026, 21).centuries;
    state.lastPlanetCenturies = state.centuriesJ2000;
    state.stepCenturies = stepHours / 876600.0;
    NoKeys keys;
    uf::Console console(keys);
    console.setGraphicsMode();
    uf::ChartRun run{console, state, data};
    if (precise) {
        state.precisePlanet = state.planetTrack.at(state.centuriesJ2000);
        state.view.planet = state.precisePlanet.geometry;
    } else {
        state.view.planet = uf::computePlanetGeometry(data, state.centuriesJ2000);
    }
    uf::drawChart(console, state.view, data);
    uf::resetMoonPlots(state.view);
    long long passes = 0;
    for (auto _ : bench) {
        uf::animationPass(run);
        for (uf::MoonPlot& plot : state.view.plots) {
            plot.previousX = plot.currentX;
            plot.previousY = plot.currentY;
        }
        // Forty years at most, then back to the start (the track's nodes are made again).
        if (++passes * stepHours > 40 * 8766.0) {
            passes = 0;
            state.centuriesJ2000 = state.lastPlanetCenturies;
        }
    }
}

// An hour a pass, the step of the start dialog's example.
void BM_PreciseAnimationPass(benchmark::State& bench) {
    passes(bench, 1, true);
}
BENCHMARK(BM_PreciseAnimationPass);

// A day a pass: an Earth node every 32nd pass, a Uranus node every 48th.
void BM_PreciseAnimationPassDailyStep(benchmark::State& bench) {
    passes(bench, 24, true);
}
BENCHMARK(BM_PreciseAnimationPassDailyStep);

// The default chart's passes the same way (the planet record kept, as between recomputes), for
// the same comparison at each step.
void BM_DefaultAnimationPassMoving(benchmark::State& bench) {
    passes(bench, 1, false);
}
BENCHMARK(BM_DefaultAnimationPassMoving);

void BM_DefaultAnimationPassDailyStep(benchmark::State& bench) {
    passes(bench, 24, false);
}
BENCHMARK(BM_DefaultAnimationPassDailyStep);

// One direct evaluation of the planet record (the ephemeris command's, per instant).
void BM_PrecisePlanetDirect(benchmark::State& bench) {
    double T = 0.26;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(uf::precisePlanetAt(T));
        T += 1 / 876600.0;
    }
}
BENCHMARK(BM_PrecisePlanetDirect);

}  // namespace
