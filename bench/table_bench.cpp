// The costs of the table commands, a row at a time: `ephemeris --csv` (the default theory) and
// `ephemeris --csv --precise` (and with --site) over a run of hourly instants, written into a
// stream that keeps nothing; the time per row is the time per item. Compare with BM_SinCall, one
// std::sin call in the same binary (`make bench`); a night's cost is BM_Night in night_bench.
#include <benchmark/benchmark.h>

#include <iostream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "reports/ephemeris_command.h"

namespace {

// A stream buffer that takes every character and keeps none.
class Discard : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The rows of `instants` hourly instants, each iteration; items: rows (five an instant).
void tableRows(benchmark::State& state, const std::vector<std::string>& extra) {
    const long instants = 2000;
    std::vector<std::string> args = {"--jd", "2461397.375", "--count", std::to_string(instants),
                                     "--csv"};
    args.insert(args.end(), extra.begin(), extra.end());
    Discard discard;
    std::streambuf* const old = std::cout.rdbuf(&discard);
    for (auto _ : state)
        benchmark::DoNotOptimize(uf::runEphemerisCommand(args));
    std::cout.rdbuf(old);
    state.SetItemsProcessed(state.iterations() * instants * 5);
}

void BM_TableRowDefault(benchmark::State& state) {
    tableRows(state, {});
}
BENCHMARK(BM_TableRowDefault)->Unit(benchmark::kMillisecond);

void BM_TableRowPrecise(benchmark::State& state) {
    tableRows(state, {"--precise"});
}
BENCHMARK(BM_TableRowPrecise)->Unit(benchmark::kMillisecond);

void BM_TableRowPreciseWithSite(benchmark::State& state) {
    tableRows(state, {"--precise", "--site", "52,4.5,10"});
}
BENCHMARK(BM_TableRowPreciseWithSite)->Unit(benchmark::kMillisecond);

}  // namespace
