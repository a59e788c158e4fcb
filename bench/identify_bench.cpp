// The cost of `uranus-finder identify` on a 4096 x 3072 photograph (16-bit FITS, no world
// coordinates): reading, the planet and its light taken off, SEP's extraction, the predictions
// and the similarity fit, against SEP's background and extraction alone on the same pixels.
// Compare with BM_SinCall, one std::sin call in the same binary.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "data/reference_data.h"
#include "detection/detection.h"
#include "identify/identify.h"
#include "platform/photo/photo.h"
#include "sky/satellites_at.h"

namespace {

constexpr int width = 4096, height = 3072;
constexpr double planetX = 2000.3, planetY = 1500.7;
constexpr double julianDay = 2461397.375;

void addStar(std::vector<double>& sky, double x, double y, double flux, double sigma) {
    const int r = static_cast<int>(5 * sigma) + 1;
    for (int j = static_cast<int>(y) - r; j <= static_cast<int>(y) + r; ++j)
        for (int i = static_cast<int>(x) - r; i <= static_cast<int>(x) + r; ++i)
            if (i >= 0 && j >= 0 && i < width && j < height)
                sky[static_cast<std::size_t>(j) * width + i] +=
                    flux / (2 * std::numbers::pi * sigma * sigma) *
                    std::exp(-((i - x) * (i - x) + (j - y) * (j - y)) / (2 * sigma * sigma));
}

// The photograph as the bytes of a FITS file: sky, noise, a saturated planet with a halo, the
// five satellites where the program predicts them (0.5"/px, turned 30 degrees) and 300 stars.
const std::vector<std::uint8_t>& photographBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<double> sky(static_cast<std::size_t>(width) * height, 1000.0);
        std::mt19937 random(25);
        const uf::ReferenceData data = uf::loadReferenceData();
        uf::SatelliteSky satellites(data);
        const uf::PixelSkyMap map{planetX, planetY, 0.5 * std::cos(0.52), 0.5 * std::sin(0.52),
                                  false};
        for (const uf::SatelliteOnSky& s : satellites.at(julianDay)) {
            double x = 0, y = 0;
            uf::pixelOfSkyOffset(map, s.eastArcsec, s.northArcsec, x, y);
            addStar(sky, x, y, 2e5 * std::pow(10, -0.4 * (s.magnitude - 14)), 1.2);
        }
        std::uniform_real_distribution<double> across(0, width), down(0, height), flux(2e3, 2e5);
        for (int i = 0; i < 300; ++i)
            addStar(sky, across(random), down(random), flux(random), 1.2);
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
        for (const char* card :
             {"SIMPLE  =                    T", "BITPIX  =                   16",
              "NAXIS   =                    2", "NAXIS1  =                 4096",
              "NAXIS2  =                 3072", "BZERO   =                32768",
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
    }();
    return bytes;
}

void BM_IdentifySepAlone(benchmark::State& bench) {
    std::string error;
    const std::optional<uf::Photo> photo = uf::readPhoto(photographBytes(), error);
    for (auto _ : bench)
        benchmark::DoNotOptimize(
            uf::extractOnly(uf::GreyImage{photo->width, photo->height, photo->pixels}));
}
BENCHMARK(BM_IdentifySepAlone)->Unit(benchmark::kMillisecond);

void BM_IdentifyWhole(benchmark::State& bench) {
    const uf::ReferenceData data = uf::loadReferenceData();
    int named = 0;
    for (auto _ : bench) {
        std::string error;
        const std::optional<uf::Photo> photo = uf::readPhoto(photographBytes(), error);
        const uf::Detection found =
            uf::detectSources(uf::GreyImage{photo->width, photo->height, photo->pixels});
        uf::SatelliteSky satellites(data);
        std::vector<uf::PredictedBody> bodies;
        for (const uf::SatelliteOnSky& s : satellites.at(*photo->startJulianDayUt + 30.0 / 86400))
            bodies.push_back({s.eastArcsec, s.northArcsec, s.magnitude});
        std::vector<uf::SourcePoint> points;
        for (const uf::DetectedSource& s : found.sources)
            points.push_back({s.x, s.y, s.flux, s.snr, (s.flags & uf::sourceHotPixel) == 0});
        const uf::Identification result =
            uf::identifyBySimilarity(points, bodies,
                                     uf::ImageExtent{photo->width, photo->height, found.planet.x,
                                                     found.planet.y, found.planet.coreRadius},
                                     uf::ScaleHint{});
        named = 0;
        for (int k : result.bodyOfSource)
            named += k >= 0;
        benchmark::DoNotOptimize(named);
    }
    bench.counters["satellites"] = named;
}
BENCHMARK(BM_IdentifyWhole)->Unit(benchmark::kMillisecond);

}  // namespace
