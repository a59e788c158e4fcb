// One animation pass of the precise chart with the field stars of a 10,000-star catalogue of the
// observer's (a cone of 30' radius about the planet, as a Gaia cone search to G 17 gives it) and
// the built-in ones, against the same pass without stars. Compare with BM_SinCall, one std::sin
// call in the same binary; the goal is at most twice the pass without stars.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/animation.h"
#include "app/chart_records.h"
#include "app/star_field.h"
#include "app/star_file.h"
#include "app/start_up.h"
#include "chart/chart.h"
#include "chart/markers.h"
#include "time/julian_day.h"

namespace {

class NoKeys : public uf::ConsoleBackend {
  public:
    std::string readKey(const uf::Raster&) override { return "\r"; }
    std::string pollKey(const uf::Raster&) override { return ""; }
};

// The text of a CSV catalogue of `count` stars scattered over a cone of 30' about (ra, dec).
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
        const double ra = raDeg + r * std::cos(a) / std::cos(dec * 3.141592653589793 / 180);
        std::snprintf(line, sizeof line, "%d,%.9f,%.9f,%.3f,%.3f,%.4f\n", k, ra, dec,
                      20 * (next() - 0.5), 20 * (next() - 0.5), 9 + 8 * next());
        text += line;
    }
    return text;
}

void precisePass(benchmark::State& bench, bool withStars) {
    const uf::ReferenceData data = uf::loadReferenceData();
    uf::AppState state = uf::startUpState();
    state.view.frame.centreX = 416.0;
    state.view.frame.centreY = 240.0;
    state.view.frame.yAspect = 1.0;
    state.centuriesJ2000 = uf::calendarToJulianDay(11, 20, 2025, 0).centuries;
    state.lastPlanetCenturies = state.centuriesJ2000;
    state.stepCenturies = 1 / 876600.0;
    state.precise = true;
    state.view.precise = 1;
    NoKeys keys;
    uf::Console console(keys);
    console.setGraphicsMode();
    uf::ChartRun run{console, state, data};
    uf::recomputePlanet(state, data);
    if (withStars) {
        std::vector<uf::CatalogueStar> own;
        std::string error;
        const std::string text =
            coneCatalogue(state.view.planet.raDeg, state.view.planet.decDeg, 10000);
        if (!uf::parseStarCsv(text, "cone.csv", own, error)) {
            bench.SkipWithError(error.c_str());
            return;
        }
        std::vector<uf::CatalogueStar> all = uf::builtInStars();
        all.insert(all.end(), own.begin(), own.end());
        state.stars = uf::buildStarIndex(uf::starDirections(all));
        state.view.starsShown = true;
    }
    uf::drawChart(console, state.view, data);
    uf::resetMoonPlots(state.view);
    long long drawn = 0;
    for (auto _ : bench) {
        uf::animationPass(run);
        uf::handOverMoonPlots(state.view);
        for (const uf::StarPlot& star : state.view.stars)
            drawn += star.drawn ? 1 : 0;
        // Keep the instant near the start so that no recompute is due.
        state.centuriesJ2000 = state.lastPlanetCenturies;
    }
    bench.counters["starsDrawn"] =
        benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
}

void BM_PrecisePassWithoutStars(benchmark::State& bench) {
    precisePass(bench, false);
}
BENCHMARK(BM_PrecisePassWithoutStars);

void BM_PrecisePassWith10000Stars(benchmark::State& bench) {
    precisePass(bench, true);
}
BENCHMARK(BM_PrecisePassWith10000Stars);

}  // namespace
