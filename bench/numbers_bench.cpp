// Speed of the number texts and of the day-to-date conversion, both run on every animation pass
// for the status line.
#include <benchmark/benchmark.h>

#include "numbers/number_text.h"
#include "time/julian_day.h"

namespace {

// Values of the kinds the screen shows: whole numbers, short decimals, long fractions, Julian
// Days and very small or large values in the exponent form.
const double sampleValues[] = {
    7,    12.5,  1.0 / 3, 2451545.123456789,      1.0 / 24, 1e-16, 1.5e-16, 1e100, 0.285,
    14.6, -0.25, 23.59,   2.2250738585072014e-308};

void numberTextOfSamples(benchmark::State& state) {
    for (auto _ : state) {
        for (double x : sampleValues)
            benchmark::DoNotOptimize(uf::numberText(x));
    }
    state.SetItemsProcessed(state.iterations() * std::size(sampleValues));
}
BENCHMARK(numberTextOfSamples);

void numberTextOfJulianDay(benchmark::State& state) {
    double jd = 2451545.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(uf::numberText(jd));
        jd += 0.0416666;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(numberTextOfJulianDay);

void formatMaskedTime(benchmark::State& state) {
    double packed = 0.01;
    for (auto _ : state) {
        benchmark::DoNotOptimize(uf::formatMasked("##.##", packed));
        packed = packed >= 23.59 ? 0.01 : packed + 0.01;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(formatMaskedTime);

void julianDayToCalendarPass(benchmark::State& state) {
    // An instant advanced by a one-hour step, as the animation does.
    double jd = 2451545.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(uf::julianDayToCalendar(jd));
        jd += 1.0 / 24;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(julianDayToCalendarPass);

}  // namespace
