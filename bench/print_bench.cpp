// One printed finder chart, as `chart --out` makes it: the sky of the instant, the layout and its
// labels, and the page written as PDF or PNG (to a file of the temporary folder); and the sky and
// layout alone, the pages handed to a writer that keeps nothing. Compare with BM_AnimationPass,
// one pass of the 640x480 chart, and BM_SinCall, one std::sin call, in the same binary.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chart/orientation.h"
#include "ephemeris/planet_geometry.h"
#include "platform/cairo/page_files.h"
#include "print/finder_page.h"
#include "reports/chart_command.h"
#include "sky/satellites_at.h"
#include "time/julian_day.h"

namespace {

void finderPage(benchmark::State& bench, const char* ending, bool write) {
    const std::string out =
        (std::filesystem::temp_directory_path() / (std::string("uranus-bench-page") + ending))
            .string();
    uf::ChartPageWriter writer{uf::pageOutputProblem, uf::writePageFiles};
    if (!write)
        writer.write = [](const std::string&, const std::vector<uf::PageSheet>& pages,
                          std::string&) {
            benchmark::DoNotOptimize(pages.data());
            return true;
        };
    const std::vector<std::string> args = {"--start",  "2034-03-09T00:00", "--stars", "--site",
                                           "52.1,4.5", "--no-config",      "--out",   out};
    for (auto _ : bench) {
        if (uf::runChartCommand(args, writer) != 0)
            bench.SkipWithError("the chart command failed");
    }
    std::filesystem::remove(out);
}

// The layout alone: the five satellites of 2026 December 22, 21h UT, turned 20 degrees, no stars.
void BM_FinderPageLayout(benchmark::State& bench) {
    const uf::ReferenceData data = uf::loadReferenceData();
    const double T = uf::calendarToJulianDay(12, 22, 2026, 21).centuries;
    uf::FinderSky sky;
    sky.view = uf::startUpView();
    sky.view.rotation = 20;
    sky.view.planet = uf::computePlanetGeometry(data, T);
    const uf::SatellitesAtInstant satellites = uf::chartTheorySatellitesAt(
        data, sky.view.planet, T, uf::chartHalfTurn(sky.view), uf::SatelliteNumbers::all);
    for (int i = 0; i < uf::satelliteCount; ++i) {
        sky.satellites[i].name = uf::trimmedName(data.satellites[i].name);
        sky.satellites[i].chart = satellites[i].chart;
        sky.satellites[i].magnitude = satellites[i].magnitude;
    }
    uf::FinderWords words;
    words.instantUt = "2026-12-22 21:00:00 UT";
    uf::FinderFrame frame;
    frame.fieldArcsec = uf::defaultFieldArcsec(data, sky.view.planet.distance);
    for (auto _ : bench) {
        const uf::FinderPage page = uf::layoutFinderPage(sky, words, frame);
        benchmark::DoNotOptimize(page.sheet.items.data());
    }
}
BENCHMARK(BM_FinderPageLayout)->Unit(benchmark::kMicrosecond);

void BM_FinderPageLaidOut(benchmark::State& bench) {
    finderPage(bench, ".pdf", false);
}
BENCHMARK(BM_FinderPageLaidOut)->Unit(benchmark::kMicrosecond);

void BM_FinderPagePdf(benchmark::State& bench) {
    finderPage(bench, ".pdf", true);
}
BENCHMARK(BM_FinderPagePdf)->Unit(benchmark::kMicrosecond);

void BM_FinderPagePng(benchmark::State& bench) {
    finderPage(bench, ".png", true);
}
BENCHMARK(BM_FinderPagePng)->Unit(benchmark::kMicrosecond);

}  // namespace
