// Greatest elongations against PyEphem's satellite places (tests/data/elongations-pyephem.csv,
// made by tools/make_tonight_fixture.py), and the farthest and best instants of a window.
#include "sky/satellite_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "sky/rise_set.h"
#include "test_csv.h"
#include "time/julian_day.h"

namespace uf {
namespace {

// A row of the fixture: a maximum of the separation (jd, separation, position angle and the
// separation's second derivative there), or a satellite's range of separation over an orbit.
struct FixtureElongation {
    std::string date, satellite, kind;
    double jd = 0;
    double separation = 0;  // arc seconds; the least for a range
    double third = 0;       // the position angle, degrees; the greatest separation for a range
    double curvature = 0;   // arc seconds a day squared
};

std::vector<FixtureElongation> readFixture() {
    std::vector<FixtureElongation> rows;
    for (const std::string& line : test::csvDataLines("elongations-pyephem.csv")) {
        std::stringstream fields(line);
        FixtureElongation row;
        std::string jd, separation, third, curvature;
        std::getline(fields, row.date, ',');
        std::getline(fields, row.satellite, ',');
        std::getline(fields, row.kind, ',');
        std::getline(fields, jd, ',');
        std::getline(fields, separation, ',');
        std::getline(fields, third, ',');
        std::getline(fields, curvature, ',');
        row.jd = jd.empty() ? 0 : std::stod(jd);
        row.separation = std::stod(separation);
        row.third = std::stod(third);
        row.curvature = curvature.empty() ? 0 : std::stod(curvature);
        rows.push_back(row);
    }
    return rows;
}

// The median and largest of a list.
struct Spread {
    double median = 0, max = 0;
};

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.back()};
}

// Greatest elongations as the maxima of the separation, 1999 to 2038: each within the time by
// which 0.25" of ephemeris difference moves the maximum (where the separation is within 0.25" of
// it, by PyEphem's curvature) plus 5 minutes, its position angle within a degree or twice the
// angle 0.25" subtends at the separation; the satellites
// whose separation varies by under 4.5 % over an orbit are said to be seen face on, those over
// 5.5 % are not (between, the two ephemerides may fall either side of 5 %).
TEST(SatelliteWatch, GreatestElongationsAgreeWithPyEphem) {
    const ReferenceData data = loadReferenceData();
    const std::vector<FixtureElongation> fixture = readFixture();
    ASSERT_GT(fixture.size(), 300u);
    std::map<std::string, std::vector<FixtureElongation>> byDate;
    for (const FixtureElongation& row : fixture)
        byDate[row.date].push_back(row);
    SatelliteSky sky(data);
    std::map<std::string, std::vector<double>> minutesOff;  // by satellite
    std::map<std::string, std::vector<double>> angleOff;    // degrees
    int faceOnSeen = 0;
    for (const auto& [date, expected] : byDate) {
        // The fixture's span: from 3 days before mean noon at 4.5 E to 3 days after the next.
        const double noon =
            calendarToJulianDay(std::stod(date.substr(5, 2)), std::stod(date.substr(8, 2)),
                                std::stod(date.substr(0, 4)), 0)
                .julianDay +
            0.5 - 4.5 / 360;
        const Elongations ours = greatestElongations(sky, data, {noon - 3, noon + 4});
        std::map<std::string, bool> compared;  // by satellite: its maxima are compared
        for (const FixtureElongation& theirs : expected) {
            if (theirs.kind != "range")
                continue;
            const double variation = (theirs.third - theirs.separation) / theirs.third;
            bool faceOn = false;
            for (const FaceOn& f : ours.faceOn)
                faceOn =
                    faceOn || trimmedName(data.satellites[f.satellite].name) == theirs.satellite;
            const std::string what = date + " " + theirs.satellite;
            if (variation < 0.045) {
                EXPECT_TRUE(faceOn) << what << " varies by " << variation;
                ++faceOnSeen;
            } else if (variation > 0.055) {
                EXPECT_FALSE(faceOn) << what << " varies by " << variation;
                compared[theirs.satellite] = true;
            }
        }
        for (const FixtureElongation& theirs : expected) {
            if (theirs.kind != "maximum" || !compared[theirs.satellite])
                continue;
            const bool nearEnd = theirs.jd < noon - 2.95 || theirs.jd > noon + 3.95;
            if (nearEnd)
                continue;  // the sampled maximum next to it may lie just outside the span
            const Elongation* nearest = nullptr;
            for (const Elongation& e : ours.maxima) {
                if (trimmedName(data.satellites[e.satellite].name) == theirs.satellite &&
                    (nearest == nullptr || std::fabs(e.at.julianDay - theirs.jd) <
                                               std::fabs(nearest->at.julianDay - theirs.jd)))
                    nearest = &e;
            }
            const std::string what =
                date + " " + theirs.satellite + " " + std::to_string(theirs.jd);
            ASSERT_NE(nearest, nullptr) << what;
            const double minutes = std::fabs(nearest->at.julianDay - theirs.jd) * 1440;
            const double allowed = std::sqrt(2 * 0.25 / std::fabs(theirs.curvature)) * 1440 + 5;
            EXPECT_LT(minutes, allowed) << what;
            // A degree, or where more twice the angle 0.25" of ephemeris difference subtends at
            // the separation (Miranda's 9.5" and Umbriel's 19": 3.0 and 1.5 degrees): the two
            // theories differ by up to 0.25" and the offset moves the maximum along the orbit.
            const double angle = std::fabs(
                std::remainder(positionAngleDeg(nearest->at.place) - theirs.third, 360.0));
            EXPECT_LT(angle, std::max(1.0, 2 * std::atan(0.25 / theirs.separation) * 180 /
                                               std::numbers::pi))
                << what;
            minutesOff[theirs.satellite].push_back(minutes);
            angleOff[theirs.satellite].push_back(angle);
        }
        // No maximum of ours that PyEphem lacks, away from the ends of the span.
        for (const Elongation& e : ours.maxima) {
            const std::string name = trimmedName(data.satellites[e.satellite].name);
            if (!compared[name] || e.at.julianDay < noon - 2.9 || e.at.julianDay > noon + 3.9)
                continue;
            bool matched = false;
            for (const FixtureElongation& theirs : expected)
                matched = matched || (theirs.satellite == name && theirs.kind == "maximum" &&
                                      std::fabs(theirs.jd - e.at.julianDay) < 0.05);
            EXPECT_TRUE(matched) << date << " " << name << " " << e.at.julianDay;
        }
    }
    EXPECT_GT(faceOnSeen, 5);
    // The figures of the closing note.
    std::printf(
        "greatest elongations against PyEphem: satellite, compared, minutes median max, "
        "PA degrees median max\n");
    for (const auto& [satellite, minutes] : minutesOff) {
        const Spread t = spreadOf(minutes);
        const Spread a = spreadOf(angleOff[satellite]);
        std::printf("  %-8s %3zu %6.2f %6.2f %6.3f %6.3f\n", satellite.c_str(), minutes.size(),
                    t.median, t.max, a.median, a.max);
        // The allowance above is wide where a maximum is flat (80 minutes to 40 hours); the
        // typical instant agrees far closer.
        EXPECT_LT(t.median, 6) << satellite;
    }
    std::printf("  seen face on (under 4.5 %% over an orbit): %d satellite-nights\n", faceOnSeen);
}

TEST(SatelliteWatch, SidesAreTheEightDirectionsOfThePositionAngle) {
    const std::pair<double, const char*> cases[] = {
        {0, "N"},     {22.4, "N"},  {22.6, "NE"}, {45, "NE"}, {90, "E"},   {135, "SE"},
        {180, "S"},   {200, "S"},   {225, "SW"},  {270, "W"}, {315, "NW"}, {337.4, "NW"},
        {337.6, "N"}, {359.9, "N"}, {-45, "NW"},  {405, "NE"}};
    for (const auto& [angle, side] : cases)
        EXPECT_STREQ(sideOfPositionAngle(angle), side) << angle;
}

// The best instant: within the margin of the farthest, and no instant of the windows within the
// margin (sampled each 2 minutes) sees Uranus higher.
TEST(SatelliteWatch, TheBestInstantHasUranusHighestWithinTheMargin) {
    const ReferenceData data = loadReferenceData();
    const Site site{52, 4.5, 0};
    const double start = calendarToJulianDay(12, 26, 2026, 17).julianDay;
    const std::vector<TimeSpan> windows = {{start, start + 9.9 / 24}};
    SatelliteSky sky(data);
    const auto farthest = farthestInWindows(sky, windows);
    SiteSky above(site);
    const auto best = bestInWindows(sky, above, windows, farthest);
    for (int satellite = 0; satellite < satelliteCount; ++satellite) {
        const double threshold = separationArcsec(farthest[satellite].place) - bestMarginArcsec;
        EXPECT_GE(separationArcsec(best[satellite].at.place), threshold - 0.001) << satellite;
        EXPECT_NEAR(
            best[satellite].uranusAltitudeDeg,
            horizontalPlace(SkyBody::uranus, site, best[satellite].at.julianDay).altitudeDeg, 1e-5);
        for (double t = start; t <= windows[0].to; t += 2.0 / 1440) {
            if (separationArcsec(sky.at(t)[satellite]) >= threshold) {
                EXPECT_LE(horizontalPlace(SkyBody::uranus, site, t).altitudeDeg,
                          best[satellite].uranusAltitudeDeg + 1e-5)
                    << satellite << " " << t;
            }
        }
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
    for (int satellite = 0; satellite < satelliteCount; ++satellite) {
        const double t = farthest[satellite].julianDay;
        EXPECT_TRUE((t >= windows[0].from && t <= windows[0].to) ||
                    (t >= windows[1].from && t <= windows[1].to))
            << satellite;
        // No instant of either window, sampled each minute, is farther out.
        double most = 0;
        for (const TimeSpan& w : windows) {
            for (double s = w.from; s <= w.to; s += 1.0 / 1440)
                most = std::max(most, separationArcsec(sky.at(s)[satellite]));
        }
        EXPECT_GE(separationArcsec(farthest[satellite].place), most - 1e-6) << satellite;
        EXPECT_LE(separationArcsec(farthest[satellite].place), most + 0.01) << satellite;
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
