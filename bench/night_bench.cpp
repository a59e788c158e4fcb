// The costs of `uranus-finder tonight`: one altitude of Uranus at a site, one night (rising,
// setting, twilight, transits and windows) and the satellites' searches over a night and the
// week about it. Compare with BM_SinCall, one std::sin call in the same binary.
#include <benchmark/benchmark.h>

#include "data/reference_data.h"
#include "sky/night.h"
#include "sky/night_moon.h"
#include "sky/satellite_watch.h"
#include "sky/sun_and_site.h"
#include "time/julian_day.h"

namespace {

// 52 N, 4.5 E, the night of 2026 December 24.
uf::NightQuestion christmasEve() {
    uf::NightQuestion q;
    q.site = {52, 4.5, 0};
    q.localNoon = uf::calendarToJulianDay(12, 24, 2026, 0).julianDay + 0.5 - 4.5 / 360;
    return q;
}

void BM_UranusAltitude(benchmark::State& bench) {
    const uf::Site site{52, 4.5, 0};
    double jd = uf::calendarToJulianDay(12, 24, 2026, 21).julianDay;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(uf::horizontalPlace(uf::SkyBody::uranus, site, jd));
        jd += 0.001;
    }
}
BENCHMARK(BM_UranusAltitude);

void BM_Night(benchmark::State& bench) {
    const uf::NightQuestion q = christmasEve();
    for (auto _ : bench)
        benchmark::DoNotOptimize(uf::computeNight(q));
}
BENCHMARK(BM_Night)->Unit(benchmark::kMillisecond);

void BM_NightSatellites(benchmark::State& bench) {
    const uf::ReferenceData data = uf::loadReferenceData();
    const uf::Night night = uf::computeNight(christmasEve());
    for (auto _ : bench) {
        uf::SatelliteSky sky(data);
        uf::SiteSky above(christmasEve().site);
        const auto farthest = uf::farthestInWindows(sky, night.windows);
        benchmark::DoNotOptimize(uf::bestInWindows(sky, above, night.windows, farthest));
        benchmark::DoNotOptimize(
            uf::greatestElongations(sky, data, {night.sunNoon - 3, night.nextSunNoon + 3}));
    }
}
BENCHMARK(BM_NightSatellites)->Unit(benchmark::kMillisecond);

void BM_NightMoon(benchmark::State& bench) {
    const uf::NightQuestion q = christmasEve();
    const uf::Night night = uf::computeNight(q);
    for (auto _ : bench)
        benchmark::DoNotOptimize(uf::moonOfNight(q, night));
}
BENCHMARK(BM_NightMoon)->Unit(benchmark::kMillisecond);

}  // namespace
