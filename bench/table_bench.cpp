// The costs of the table commands, a row at a time: `ephemeris --csv` (the default theory) and
// `ephemeris --csv --precise`, each without and with --site, over runs of instants an hour, a
// day, ten days, a hundred days and a year apart, written into a stream that keeps nothing; the
// time per row is the time per item. And `tonight --csv` on an ordinary night and on one without
// a window. Compare with BM_SinCall, one std::sin call in the same binary (`make bench`); the
// night's searches alone are BM_Night and BM_NightSatellites in night_bench.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <iostream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "reports/ephemeris_command.h"
#include "reports/tonight_command.h"

namespace {

// A stream buffer that takes every character and keeps none.
class Discard : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The time of one std::sin call here, seconds (as BM_SinCall measures it), for the counters.
double sineCallSeconds() {
    static const double seconds = [] {
        constexpr int calls = 2000000;
        volatile double sink = 0;
        double x = 0.5;
        const auto begin = std::chrono::steady_clock::now();
        for (int k = 0; k < calls; ++k) {
            sink = std::sin(x);
            x += 1e-7;
        }
        static_cast<void>(sink);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() /
               calls;
    }();
    return seconds;
}

// The steps of the rows below, hours: an hour, a day, ten days, a hundred days, a year.
const std::vector<std::int64_t> stepHours = {1, 24, 240, 2400, 8766};

// The rows of `instants` instants state.range(0) hours apart, each iteration; items: rows (five
// an instant); the counter sines_per_row: a row's time in std::sin calls.
void tableRows(benchmark::State& state, const std::vector<std::string>& extra) {
    const long instants = 2000;
    std::vector<std::string> args = {"--jd",         "2461397.375",
                                     "--count",      std::to_string(instants),
                                     "--step-hours", std::to_string(state.range(0)),
                                     "--csv"};
    args.insert(args.end(), extra.begin(), extra.end());
    Discard discard;
    std::streambuf* const old = std::cout.rdbuf(&discard);
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(uf::runEphemerisCommand(args));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::cout.rdbuf(old);
    const double rows = static_cast<double>(state.iterations() * instants * 5);
    state.SetItemsProcessed(state.iterations() * instants * 5);
    state.counters["sines_per_row"] = seconds / rows / sineCallSeconds();
}

void BM_TableRowDefault(benchmark::State& state) {
    tableRows(state, {});
}
BENCHMARK(BM_TableRowDefault)->ArgName("step_h")->ArgsProduct({stepHours});

void BM_TableRowDefaultWithSite(benchmark::State& state) {
    tableRows(state, {"--site", "52,4.5,10"});
}
BENCHMARK(BM_TableRowDefaultWithSite)->ArgName("step_h")->ArgsProduct({stepHours});

void BM_TableRowPrecise(benchmark::State& state) {
    tableRows(state, {"--precise"});
}
BENCHMARK(BM_TableRowPrecise)->ArgName("step_h")->ArgsProduct({stepHours});

void BM_TableRowPreciseWithSite(benchmark::State& state) {
    tableRows(state, {"--precise", "--site", "52,4.5,10"});
}
BENCHMARK(BM_TableRowPreciseWithSite)->ArgName("step_h")->ArgsProduct({stepHours});

// The whole of `tonight --csv` at 52 N: the night of 2026 December 24 (a window of ten hours)
// and that of 2027 May 20 (Uranus six degrees from the Sun: no window); the counter sines: the
// night's time in std::sin calls.
void tonight(benchmark::State& state, const char* date) {
    const std::vector<std::string> args = {"--site", "52.1,4.5,10", "--date",
                                           date,     "--csv",       "--no-config"};
    Discard discard;
    std::streambuf* const old = std::cout.rdbuf(&discard);
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(uf::runTonightCommand(args, std::time(nullptr)));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::cout.rdbuf(old);
    state.counters["sines"] = seconds / static_cast<double>(state.iterations()) / sineCallSeconds();
}

void BM_TonightOrdinaryNight(benchmark::State& state) {
    tonight(state, "2026-12-24");
}
BENCHMARK(BM_TonightOrdinaryNight)->Unit(benchmark::kMillisecond);

void BM_TonightNoWindow(benchmark::State& state) {
    tonight(state, "2027-05-20");
}
BENCHMARK(BM_TonightNoWindow)->Unit(benchmark::kMillisecond);

}  // namespace
