#pragma once
// The independent ephemeris of the precise chart (tools/make_precise_fixture.py, PyEphem):
// Uranus's astrometric place and the five satellites' offsets on the sky, and the separations
// that the tests of the precise chart measure against it.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "test_csv.h"

namespace uf::test {

struct PreciseFixtureRow {
    int run = 0;  // chart runs only: the run and the pass within it
    int pass = 0;
    double julianDay = 0;    // UT
    double planetRaDeg = 0;  // astrometric, J2000.0
    double planetDecDeg = 0;
    double distance = 0;            // AU
    std::array<double, 5> east{};   // arc seconds, satellite order
    std::array<double, 5> north{};  // arc seconds, toward the mean pole of date
};

// Reads tests/data/<name>: precise-ephemeris.csv (withRun false) or precise-chart.csv (true).
inline std::vector<PreciseFixtureRow> readPreciseFixture(const std::string& name, bool withRun) {
    std::vector<PreciseFixtureRow> rows;
    for (const std::string& line : csvDataLines(name)) {
        std::vector<double> f;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ','))
            f.push_back(std::stod(field));
        const std::size_t first = withRun ? 2 : 0;
        if (f.size() != first + 14)
            return {};
        PreciseFixtureRow row;
        if (withRun) {
            row.run = static_cast<int>(f[0]);
            row.pass = static_cast<int>(f[1]);
        }
        row.julianDay = f[first];
        row.planetRaDeg = f[first + 1];
        row.planetDecDeg = f[first + 2];
        row.distance = f[first + 3];
        for (int i = 0; i < 5; ++i) {
            row.east[i] = f[first + 4 + 2 * i];
            row.north[i] = f[first + 5 + 2 * i];
        }
        rows.push_back(row);
    }
    return rows;
}

// Given two places in degrees; returns their separation in arc seconds.
inline double separationArcsec(double ra1, double dec1, double ra2, double dec2) {
    const double d = std::numbers::pi / 180;
    const double a[3] = {std::cos(dec1 * d) * std::cos(ra1 * d),
                         std::cos(dec1 * d) * std::sin(ra1 * d), std::sin(dec1 * d)};
    const double b[3] = {std::cos(dec2 * d) * std::cos(ra2 * d),
                         std::cos(dec2 * d) * std::sin(ra2 * d), std::sin(dec2 * d)};
    const double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                             a[0] * b[1] - a[1] * b[0]};
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return std::atan2(std::hypot(cross[0], cross[1], cross[2]), dot) / d * 3600;
}

// The median and the maximum of a list of values (the list is sorted in place).
struct Spread {
    double median = 0;
    double maximum = 0;
};
inline Spread spreadOf(std::vector<double>& values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.back()};
}

}  // namespace uf::test
