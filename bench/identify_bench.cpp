// The cost of `uranus-finder identify` on 4096 x 3072 and 8192 x 6144 photographs (16-bit FITS,
// no world coordinates): the planet and its light taken off, SEP's extraction, the predictions,
// the similarity fit and the checks of the record, against SEP's background and extraction alone
// on the same pixels; each with its peak memory beyond the decoded image, bytes a pixel (the
// counter bytes_per_pixel, from the kernel's peak of resident memory, reset before the run).
// Compare with BM_SinCall, one std::sin call in the same binary.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "data/reference_data.h"
#include "detection/detection.h"
#include "identify/identify.h"
#include "identify_command/identify_record.h"
#include "platform/photo/photo.h"
#include "sky/satellites_at.h"

namespace {

constexpr double julianDay = 2461397.375;

// The resident memory of the process now and at its peak since the last reset, bytes.
std::size_t statusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == key) {
            std::size_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    return 0;
}

// Frees what the allocator keeps and resets the peak; returns the resident bytes then.
std::size_t resetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return statusBytes("VmRSS:");
}

// Fixes the allocator's threshold for mapping large blocks, so that a freed image is given back
// and not kept in the heap to hide the next one's cost.
const bool mappedLarge = mallopt(M_MMAP_THRESHOLD, 256 * 1024) == 1;

void addStar(std::vector<double>& sky, int width, int height, double x, double y, double flux,
             double sigma) {
    const int r = static_cast<int>(5 * sigma) + 1;
    for (int j = static_cast<int>(y) - r; j <= static_cast<int>(y) + r; ++j)
        for (int i = static_cast<int>(x) - r; i <= static_cast<int>(x) + r; ++i)
            if (i >= 0 && j >= 0 && i < width && j < height)
                sky[static_cast<std::size_t>(j) * width + i] +=
                    flux / (2 * std::numbers::pi * sigma * sigma) *
                    std::exp(-((i - x) * (i - x) + (j - y) * (j - y)) / (2 * sigma * sigma));
}

// The photograph as the bytes of a FITS file of width x height: sky, noise, a saturated planet
// with a halo near the middle, the five satellites where the program predicts them (0.5"/px,
// turned 30 degrees) and 300 stars.
std::vector<std::uint8_t> photographBytes(int width, int height) {
    {
        const double planetX = width / 2 - 47.7, planetY = height / 2 - 35.3;
        std::vector<double> sky(static_cast<std::size_t>(width) * height, 1000.0);
        std::mt19937 random(25);
        const uf::ReferenceData data = uf::loadReferenceData();
        uf::SatelliteSky satellites(data);
        const uf::PixelSkyMap map{planetX, planetY, 0.5 * std::cos(0.52), 0.5 * std::sin(0.52),
                                  false};
        for (const uf::SatelliteOnSky& s : satellites.at(julianDay)) {
            double x = 0, y = 0;
            uf::pixelOfSkyOffset(map, s.sky.east, s.sky.north, x, y);
            addStar(sky, width, height, x, y, 2e5 * std::pow(10, -0.4 * (s.magnitude - 14)), 1.2);
        }
        std::uniform_real_distribution<double> across(0, width), down(0, height), flux(2e3, 2e5);
        for (int i = 0; i < 300; ++i)
            addStar(sky, width, height, across(random), down(random), flux(random), 1.2);
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                const double r2 = (i - planetX) * (i - planetX) + (j - planetY) * (j - planetY);
                if (r2 > 400 * 400)
                    continue;
                sky[static_cast<std::size_t>(j) * width + i] +=
                    (r2 < 36 ? 1e6 : 0) + 2e5 / (1 + r2 / 25) / std::sqrt(1 + r2 / 25);
            }
        std::normal_distribution<double> noise(0, 32);
        std::string header;
        char naxis1[81], naxis2[81];
        std::snprintf(naxis1, sizeof naxis1, "NAXIS1  = %20d", width);
        std::snprintf(naxis2, sizeof naxis2, "NAXIS2  = %20d", height);
        for (const char* card :
             {"SIMPLE  =                    T", "BITPIX  =                   16",
              "NAXIS   =                    2", static_cast<const char*>(naxis1),
              static_cast<const char*>(naxis2), "BZERO   =                32768",
              "DATE-OBS= '2026-12-22T21:00:00'", "EXPTIME =                 60.", "END"})
            header += (std::string(card) + std::string(80, ' ')).substr(0, 80);
        header.resize(2880, ' ');
        const std::size_t data0 = 2880;
        std::vector<std::uint8_t> out(data0 + (sky.size() * 2 + 2879) / 2880 * 2880, 0);
        std::memcpy(out.data(), header.data(), data0);
        for (std::size_t k = 0; k < sky.size(); ++k) {
            const double v = std::clamp(std::round(sky[k] + noise(random)), 0.0, 65535.0);
            const int stored = static_cast<int>(v) - 32768;
            out[data0 + 2 * k] = static_cast<std::uint8_t>((stored >> 8) & 0xFF);
            out[data0 + 2 * k + 1] = static_cast<std::uint8_t>(stored & 0xFF);
        }
        return out;
    }
}

// The photograph of a benchmark's size (its two arguments), decoded; made once per size.
const uf::Photo& photographOf(const benchmark::State& bench) {
    static std::map<std::pair<int, int>, uf::Photo> made;
    const auto size =
        std::make_pair(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
    auto found = made.find(size);
    if (found == made.end()) {
        made.clear();  // one size at a time
        std::string error;
        found = made.emplace(size, *uf::readPhoto(photographBytes(size.first, size.second), error))
                    .first;
    }
    return found->second;
}

void BM_IdentifySepAlone(benchmark::State& bench) {
    const uf::Photo& photo = photographOf(bench);
    std::size_t peak = 0;
    for (auto _ : bench) {
        const std::size_t before = resetPeak();
        benchmark::DoNotOptimize(
            uf::extractOnly(uf::GreyImage{photo.width, photo.height, photo.pixels}));
        peak = std::max(peak, statusBytes("VmHWM:") - before);
    }
    bench.counters["bytes_per_pixel"] =
        static_cast<double>(peak) / (static_cast<double>(photo.width) * photo.height);
}
BENCHMARK(BM_IdentifySepAlone)
    ->Args({4096, 3072})
    ->Args({8192, 6144})
    ->Unit(benchmark::kMillisecond);

// The command's work after reading: the record of the photograph (detection, predictions, the
// fit and its checks), as `identify` computes it.
void BM_IdentifyWhole(benchmark::State& bench) {
    const uf::Photo& photo = photographOf(bench);
    uf::IdentifyRequest request;
    request.image = "bench.fits";
    std::size_t peak = 0;
    int named = 0;
    for (auto _ : bench) {
        const std::size_t before = resetPeak();
        std::string error;
        const std::optional<uf::IdentifyRecord> record =
            uf::identifyPhoto(request, photo, {}, error);
        peak = std::max(peak, statusBytes("VmHWM:") - before);
        named = 0;
        for (const uf::IdentifiedSource& s : record->sources)
            named += s.satellite >= 0;
        benchmark::DoNotOptimize(named);
    }
    bench.counters["satellites"] = named;
    bench.counters["bytes_per_pixel"] =
        static_cast<double>(peak) / (static_cast<double>(photo.width) * photo.height);
}
BENCHMARK(BM_IdentifyWhole)->Args({4096, 3072})->Args({8192, 6144})->Unit(benchmark::kMillisecond);

}  // namespace
