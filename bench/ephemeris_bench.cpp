// Cost of the ephemeris: Earth and Uranus, the five satellites, Kepler's equation, and for scale
// a loop of 100 sines, so that each cost can be read as a number of sines.
#include <benchmark/benchmark.h>

#include <cmath>

#include "data/reference_data.h"
#include "ephemeris/planet_geometry.h"
#include "ephemeris/satellite_theory.h"
#include "geometry/vectors.h"

namespace {

constexpr double oneHourCenturies = 1.0 / 876600;

void ephemerisPlanetGeometry(benchmark::State& state) {
    const uf::ReferenceData data = uf::loadReferenceData();
    double T = 0.26;
    for (auto _ : state) {
        benchmark::DoNotOptimize(uf::computePlanetGeometry(data, T));
        T += oneHourCenturies;
    }
}
BENCHMARK(ephemerisPlanetGeometry);

// One animation pass's worth: the five satellites for the stored planet geometry.
void ephemerisSatelliteOffsets(benchmark::State& state) {
    const uf::ReferenceData data = uf::loadReferenceData();
    double T = 0.26;
    const uf::PlanetGeometry planet = uf::computePlanetGeometry(data, T);
    for (auto _ : state) {
        benchmark::DoNotOptimize(uf::computeSatelliteOffsets(data, planet, T, 0));
        T += oneHourCenturies;
    }
}
BENCHMARK(ephemerisSatelliteOffsets);

void ephemerisSolveKepler(benchmark::State& state) {
    double m = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(uf::solveKepler(m, 0.0462959));
        m += 0.001;
        if (m > 6)
            m = -6;
    }
}
BENCHMARK(ephemerisSolveKepler);

// The yardstick: 100 calls of std::sin on arguments that change from call to call.
void hundredSines(benchmark::State& state) {
    double x = 0.3;
    for (auto _ : state) {
        double sum = 0;
        for (int k = 0; k < 100; ++k) {
            sum += std::sin(x);
            x += 0.0137;
        }
        benchmark::DoNotOptimize(sum);
        if (x > 1000)
            x = 0.3;
    }
}
BENCHMARK(hundredSines);

}  // namespace
