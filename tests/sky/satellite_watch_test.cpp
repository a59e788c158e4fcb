// Greatest elongations against PyEphem's satellite places (tests/data/elongations-pyephem.csv,
// made by tools/make_tonight_fixture.py), and the farthest instant of a window.
#include "sky/satellite_watch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "time/julian_day.h"

namespace uf {
namespace {

struct FixtureElongation {
    std::string date, moon;
    bool east = true;
    double jd = 0;
};

std::vector<FixtureElongation> readFixture() {
    std::ifstream in(std::string(URANUS_TEST_DATA_DIR) + "/elongations-pyephem.csv");
    std::vector<FixtureElongation> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("date,", 0) == 0)
            continue;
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

std::string trimmed(const std::string& name) {
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

TEST(SatelliteWatch, ElongationInstantsAgreeWithPyEphemWithinFiveMinutes) {
    const ReferenceData data = loadReferenceData();
    const std::vector<FixtureElongation> fixture = readFixture();
    ASSERT_GT(fixture.size(), 50u);
    std::map<std::string, std::vector<FixtureElongation>> byDate;
    for (const FixtureElongation& row : fixture)
        byDate[row.date].push_back(row);
    for (const auto& [date, expected] : byDate) {
        // The fixture's span: from 3 days before mean noon at 4.5 E to 3 days after the next.
        const double noon =
            calendarToJulianDay(std::stod(date.substr(5, 2)), std::stod(date.substr(8, 2)),
                                std::stod(date.substr(0, 4)), 0)
                .julianDay +
            0.5 - 4.5 / 360;
        const std::vector<Elongation> ours = greatestElongations(data, {noon - 3, noon + 4});
        for (const FixtureElongation& theirs : expected) {
            const Elongation* nearest = nullptr;
            for (const Elongation& e : ours) {
                if (trimmed(data.moons[e.moon].name) == theirs.moon && e.east == theirs.east &&
                    (nearest == nullptr || std::fabs(e.at.julianDay - theirs.jd) <
                                               std::fabs(nearest->at.julianDay - theirs.jd)))
                    nearest = &e;
            }
            const std::string what = date + " " + theirs.moon + (theirs.east ? " east" : " west");
            ASSERT_NE(nearest, nullptr) << what;
            EXPECT_NEAR(nearest->at.julianDay, theirs.jd, 5.0 / 1440)
                << what << " off by " << (nearest->at.julianDay - theirs.jd) * 1440 << " min";
        }
        // No elongation of ours that PyEphem lacks, away from the ends of the span.
        std::size_t inner = 0;
        for (const Elongation& e : ours)
            inner += e.at.julianDay > noon - 2.99 && e.at.julianDay < noon + 3.99;
        std::size_t theirInner = 0;
        for (const FixtureElongation& e : expected)
            theirInner += e.jd > noon - 2.99 && e.jd < noon + 3.99;
        EXPECT_EQ(inner, theirInner) << date;
    }
}

TEST(SatelliteWatch, FarthestInWindowIsTheLargestSeparationThere) {
    const ReferenceData data = loadReferenceData();
    // Two short windows, 2026 December 24 and 25, 18h to 22h UT.
    const double start = calendarToJulianDay(12, 24, 2026, 18).julianDay;
    const std::vector<TimeSpan> windows = {{start, start + 4.0 / 24},
                                           {start + 1, start + 1 + 4.0 / 24}};
    const auto farthest = farthestInWindows(data, windows);
    for (int moon = 0; moon < moonCount; ++moon) {
        const double t = farthest[moon].julianDay;
        EXPECT_TRUE((t >= windows[0].from && t <= windows[0].to) ||
                    (t >= windows[1].from && t <= windows[1].to))
            << moon;
        // No instant of either window, sampled each minute, is farther out.
        double most = 0;
        for (const TimeSpan& w : windows) {
            for (double s = w.from; s <= w.to; s += 1.0 / 1440)
                most = std::max(most, separationArcsec(satellitesAt(data, s)[moon]));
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
