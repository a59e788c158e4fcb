// Greatest elongations against PyEphem's satellite places (tests/data/elongations-pyephem.csv,
// made by tools/make_tonight_fixture.py), and the farthest instant of a window.
#include "sky/satellite_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_csv.h"
#include "time/julian_day.h"

namespace uf {
namespace {

struct FixtureElongation {
    std::string date, moon;
    bool east = true;
    double jd = 0;
};

std::vector<FixtureElongation> readFixture() {
    std::vector<FixtureElongation> rows;
    for (const std::string& line : test::csvDataLines("elongations-pyephem.csv")) {
        std::stringstream fields(line);
        FixtureElongation row;
        std::string side, jd;
        std::getline(fields, row.date, ',');
        std::getline(fields, row.moon, ',');
        std::getline(fields, side, ',');
        std::getline(fields, jd, ',');
        row.east = side == "east";
        row.jd = std::stod(jd);
        rows.push_back(row);
    }
    return rows;
}

// The median, 95th percentile and largest of a list of minutes.
struct Spread {
    double median = 0, p95 = 0, max = 0;
};

Spread spreadOf(std::vector<double> minutes) {
    std::sort(minutes.begin(), minutes.end());
    const std::size_t n = minutes.size();
    return {minutes[n / 2], minutes[std::min(n - 1, n * 95 / 100)], minutes[n - 1]};
}

// Around the planet's equinox of 2007 the orbits are seen nearly edge on, along a line close to
// north-south: the east offset then has a flat maximum whose instant shifts by tens of minutes
// for a tenth of an arc second of difference between the theories.
bool edgeOn(const std::string& date) {
    const int year = std::stoi(date.substr(0, 4));
    return year >= 2002 && year <= 2012;
}

TEST(SatelliteWatch, ElongationInstantsAgreeWithPyEphem) {
    const ReferenceData data = loadReferenceData();
    const std::vector<FixtureElongation> fixture = readFixture();
    ASSERT_GT(fixture.size(), 250u);
    std::map<std::string, std::vector<FixtureElongation>> byDate;
    for (const FixtureElongation& row : fixture)
        byDate[row.date].push_back(row);
    SatelliteSky sky(data);
    std::map<std::string, std::vector<double>> minutesOff;        // by satellite
    std::map<std::string, std::vector<double>> edgeOnMinutesOff;  // 2002 to 2012
    for (const auto& [date, expected] : byDate) {
        // The fixture's span: from 3 days before mean noon at 4.5 E to 3 days after the next.
        const double noon =
            calendarToJulianDay(std::stod(date.substr(5, 2)), std::stod(date.substr(8, 2)),
                                std::stod(date.substr(0, 4)), 0)
                .julianDay +
            0.5 - 4.5 / 360;
        const std::vector<Elongation> ours = greatestElongations(sky, {noon - 3, noon + 4});
        for (const FixtureElongation& theirs : expected) {
            const Elongation* nearest = nullptr;
            for (const Elongation& e : ours) {
                if (trimmedName(data.moons[e.moon].name) == theirs.moon && e.east == theirs.east &&
                    (nearest == nullptr || std::fabs(e.at.julianDay - theirs.jd) <
                                               std::fabs(nearest->at.julianDay - theirs.jd)))
                    nearest = &e;
            }
            const std::string what = date + " " + theirs.moon + (theirs.east ? " east" : " west");
            const bool nearEnd = theirs.jd < noon - 2.95 || theirs.jd > noon + 3.95;
            if (nearEnd)
                continue;  // the sampled maximum next to it may lie just outside the span
            ASSERT_NE(nearest, nullptr) << what;
            const double minutes = std::fabs(nearest->at.julianDay - theirs.jd) * 1440;
            if (edgeOn(date)) {
                edgeOnMinutesOff[theirs.moon].push_back(minutes);
                continue;
            }
            minutesOff[theirs.moon].push_back(minutes);
            EXPECT_LT(minutes, 25) << what;
        }
        // No elongation of ours that PyEphem lacks, away from the ends of the span.
        std::size_t inner = 0;
        for (const Elongation& e : ours)
            inner += e.at.julianDay > noon - 2.95 && e.at.julianDay < noon + 3.95;
        std::size_t theirInner = 0;
        for (const FixtureElongation& e : expected)
            theirInner += e.jd > noon - 2.95 && e.jd < noon + 3.95;
        if (!edgeOn(date)) {
            EXPECT_EQ(inner, theirInner) << date;
        }
    }
    // The figures of the closing note: minutes between our instants and PyEphem's.
    std::printf("elongation instants against PyEphem, minutes: satellite count median p95 max\n");
    for (const auto& [moon, minutes] : minutesOff) {
        const Spread s = spreadOf(minutes);
        const Spread e = spreadOf(edgeOnMinutesOff[moon]);
        std::printf("  %-8s %3zu %5.1f %5.1f %5.1f   2002-2012: %3zu %5.1f %5.1f %7.1f\n",
                    moon.c_str(), minutes.size(), s.median, s.p95, s.max,
                    edgeOnMinutesOff[moon].size(), e.median, e.p95, e.max);
        EXPECT_LT(s.median, 5) << moon;
    }
}

TEST(SatelliteWatch, FarthestInWindowIsTheLargestSeparationThere) {
    const ReferenceData data = loadReferenceData();
    // Two short windows, 2026 December 24 and 25, 18h to 22h UT.
    const double start = calendarToJulianDay(12, 24, 2026, 18).julianDay;
    const std::vector<TimeSpan> windows = {{start, start + 4.0 / 24},
                                           {start + 1, start + 1 + 4.0 / 24}};
    SatelliteSky sky(data);
    const auto farthest = farthestInWindows(sky, windows);
    for (int moon = 0; moon < moonCount; ++moon) {
        const double t = farthest[moon].julianDay;
        EXPECT_TRUE((t >= windows[0].from && t <= windows[0].to) ||
                    (t >= windows[1].from && t <= windows[1].to))
            << moon;
        // No instant of either window, sampled each minute, is farther out.
        double most = 0;
        for (const TimeSpan& w : windows) {
            for (double s = w.from; s <= w.to; s += 1.0 / 1440)
                most = std::max(most, separationArcsec(sky.at(s)[moon]));
        }
        EXPECT_GE(separationArcsec(farthest[moon].place), most - 1e-6) << moon;
        EXPECT_LE(separationArcsec(farthest[moon].place), most + 0.01) << moon;
    }
}

TEST(SatelliteWatch, PositionAngleRunsFromNorthThroughEast) {
    EXPECT_DOUBLE_EQ(positionAngleDeg({0, 5, 0}), 0);
    EXPECT_DOUBLE_EQ(positionAngleDeg({5, 0, 0}), 90);
    EXPECT_DOUBLE_EQ(positionAngleDeg({0, -5, 0}), 180);
    EXPECT_DOUBLE_EQ(positionAngleDeg({-5, 0, 0}), 270);
    EXPECT_DOUBLE_EQ(separationArcsec({3, -4, 0}), 5);
}

}  // namespace
}  // namespace uf
