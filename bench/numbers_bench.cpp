// Speed of the number texts and of the day-to-date conversion, both run on every animation pass
// for the status line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "numbers/number_text.h"
#include "numbers/row_text.h"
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

// One CSV row of the ephemeris table's kind: a Julian Day, a name and eleven numbers with every
// digit they carry, as "%.17g" texts joined from a vector of strings...
const double rowValues[] = {2461397.4166666665,  4.7495042325811747,  -5.7462896280431925,
                            -0.9373272319647088, -8.9635765959685756, -10.844775517884459,
                            14.23436086389334,   60.164385515710833,  20.461660946971719,
                            14.069643258629613,  219.57489180343666};

void csvRowPercent17g(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::string> fields = {"Ariel"};
        for (double x : rowValues) {
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "%.17g", x);
            fields.push_back(buffer);
        }
        std::string line;
        for (const std::string& field : fields) {
            if (!line.empty())
                line += ',';
            line += field;
        }
        benchmark::DoNotOptimize(line);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(csvRowPercent17g);

// ... and as the shortest texts that read back, written into one buffer.
void csvRowShortest(benchmark::State& state) {
    uf::TextRow row;
    for (auto _ : state) {
        row.clear();
        row.text("Ariel");
        for (double x : rowValues) {
            row.text(',');
            row.number(x);
        }
        benchmark::DoNotOptimize(row.view().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(csvRowShortest);

}  // namespace
