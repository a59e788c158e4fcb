// The precise chart's animation pass, beside the default one (BM_AnimationPass, and the same
// passes as here) and one std::sin call (BM_SinCall) of the same binary: the planet record from
// the interpolated VSOP87 track and the corrected satellites. The instant moves on with every pass,
// so that the VSOP87 evaluations at the nodes are paid for as they fall due. With field stars:
// the built-in ones and a catalogue of 10,000 of the observer's (goal: at most twice the pass
// without stars).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/markers.h"
#include "ephemeris/planet_geometry.h"
#include "ephemeris/star_file.h"
#include "interactive/animation.h"
#include "interactive/star_field.h"
#include "interactive/start_up.h"
#include "sky/planet_place.h"
#include "sky/planet_track.h"
#include "time/julian_day.h"

namespace {

class NoKeys : public uf::ConsoleBackend {
  public:
    std::string readKey(const uf::Raster&) override { return "\r"; }
    std::string pollKey(const uf::Raster&) override { return ""; }
};

// The text of a CSV catalogue of `count` stars scattered over a cone of 30' radius about
// (ra, dec) in degrees, as a cone search of Gaia to G 17 about the planet gives it.
std::string coneCatalogue(double raDeg, double decDeg, int count) {
    std::string text = "source_id,ra,dec,pmra,pmdec,phot_g_mean_mag\n";
    unsigned state = 2024;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xFFFF) / 65536.0;
    };
    char line[160];
    for (int k = 0; k < count; ++k) {
        const double r = 0.5 * std::sqrt(next()), a = 6.283185307179586 * next();
        const double dec = decDeg + r * std::sin(a);
        const double ra = raDeg + r * std::cos(a) / std::cos(dec * std::numbers::pi / 180);
        std::snprintf(line, sizeof line, "%d,%.9f,%.9f,%.3f,%.3f,%.4f\n", k, ra, dec,
                      20 * (next() - 0.5), 20 * (next() - 0.5), 9 + 8 * next());
        text += line;
    }
    return text;
}

// Passes of the chart, precise or not, at the step, the instant moving on for spanHours and
// then going back to the start; with ownStars >= 0 the field stars too, the built-in ones and
// that many of the observer's about the planet's place at the start; with wanderers, two more
// stars elsewhere in the sky: one of 10"/yr and one of a far epoch (20160 for 2016.0).
void passes(benchmark::State& bench, double stepHours, bool precise, double spanHours = 40 * 8766.0,
            int ownStars = -1, bool wanderers = false) {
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
    if (ownStars >= 0) {
        std::vector<uf::CatalogueStar> stars;
        std::string error;
        if (!uf::parseStarCsv(
                coneCatalogue(state.view.planet.raDeg, state.view.planet.decDeg, ownStars),
                "cone.csv", stars, error)) {
            bench.SkipWithError(error.c_str());
            return;
        }
        std::vector<uf::CatalogueStar> all = uf::builtInStars();
        all.insert(all.end(), stars.begin(), stars.end());
        if (wanderers) {
            all.push_back({.raDeg = 269.45,
                           .decDeg = 4.69,
                           .magnitude = 9.5,
                           .pmRaMasPerYear = -802.8,
                           .pmDecMasPerYear = 10362.5});
            all.push_back({.raDeg = 100,
                           .decDeg = -30,
                           .magnitude = 12,
                           .pmRaMasPerYear = 5,
                           .pmDecMasPerYear = -3,
                           .epochYear = 20160});
        }
        state.stars = uf::buildStarIndex(uf::starDirections(all));
        state.view.starsShown = true;
    }
    uf::drawChart(console, state.view, data);
    uf::resetSatellitePlots(state.view);
    long long passes = 0;
    double placedStars = 0;
    for (auto _ : bench) {
        uf::animationPass(run);
        placedStars += static_cast<double>(state.view.stars.size());
        for (uf::SatellitePlot& plot : state.view.plots) {
            plot.previousX = plot.currentX;
            plot.previousY = plot.currentY;
        }
        // Forty years at most, then back to the start (the track's nodes are made again).
        if (++passes * stepHours > spanHours) {
            passes = 0;
            state.centuriesJ2000 = state.lastPlanetCenturies;
        }
    }
    if (ownStars >= 0)
        bench.counters["starsPlaced"] = placedStars / static_cast<double>(bench.iterations());
}

// An hour a pass, the step of the start dialog's example.
void BM_PreciseAnimationPass(benchmark::State& bench) {
    passes(bench, 1, true);
}
BENCHMARK(BM_PreciseAnimationPass);

// Ten days from the start over and over: the comparison for the stars below.
void BM_PreciseAnimationPassTenDays(benchmark::State& bench) {
    passes(bench, 1, true, 240);
}
BENCHMARK(BM_PreciseAnimationPassTenDays);

// The same with the built-in stars and 10,000 of the observer's within 30' of the start (the
// planet moves some 15' in the ten days).
void BM_PreciseAnimationPassWith10000Stars(benchmark::State& bench) {
    passes(bench, 1, true, 240, 10000);
}
BENCHMARK(BM_PreciseAnimationPassWith10000Stars);

// The same with a fast star and a far epoch far from the planet: each widens its own
// declination band's search, not every band's (goal: within a tenth of the pass above).
void BM_PreciseAnimationPassWith10000StarsAndWanderers(benchmark::State& bench) {
    passes(bench, 1, true, 240, 10000, true);
}
BENCHMARK(BM_PreciseAnimationPassWith10000StarsAndWanderers);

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
