// The night's times and altitudes against PyEphem (tests/data/tonight-pyephem.csv, made by
// tools/make_tonight_fixture.py): times within a minute, altitudes within 0.05 degrees.
#include "sky/night.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "sky/rise_set.h"
#include "sky/sun_and_site.h"
#include "test_csv.h"
#include "time/julian_day.h"

namespace uf {
namespace {

struct FixtureRow {
    std::string site, date, event;
    Site place;
    std::optional<double> jd;
    double altitudeDeg = 0;
    double azimuthDeg = 0;
};

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ','))
        out.push_back(field);
    while (out.size() < 9)
        out.push_back("");
    return out;
}

std::vector<FixtureRow> readFixture() {
    std::vector<FixtureRow> rows;
    for (const std::string& line : test::csvDataLines("tonight-pyephem.csv")) {
        const std::vector<std::string> f = fields(line);
        FixtureRow row;
        row.site = f[0];
        row.place = {std::stod(f[1]), std::stod(f[2]), std::stod(f[3])};
        row.date = f[4];
        row.event = f[5];
        if (!f[6].empty())
            row.jd = std::stod(f[6]);
        row.altitudeDeg = f[7].empty() ? 0 : std::stod(f[7]);
        row.azimuthDeg = f[8].empty() ? 0 : std::stod(f[8]);
        rows.push_back(row);
    }
    return rows;
}

// Julian Day (UT) of mean noon at the site on the date YYYY-MM-DD.
double localNoon(const std::string& date, const Site& site) {
    const double year = std::stod(date.substr(0, 4));
    const double month = std::stod(date.substr(5, 2));
    const double day = std::stod(date.substr(8, 2));
    return calendarToJulianDay(month, day, year, 0).julianDay + 0.5 - site.longitudeDeg / 360;
}

constexpr double minuteDays = 1.0 / 1440;

// The largest difference seen for each kind of event, seconds, and how many were compared.
std::map<std::string, std::pair<double, int>> largestOff;

void expectSameEvent(const std::optional<double>& ours, const std::optional<double>& theirs,
                     const std::string& what, const std::string& kind) {
    ASSERT_EQ(ours.has_value(), theirs.has_value()) << what;
    if (ours) {
        EXPECT_NEAR(*ours, *theirs, minuteDays)
            << what << " off by " << (*ours - *theirs) * 86400 << " s";
        auto& [largest, count] = largestOff[kind];
        largest = std::max(largest, std::fabs(*ours - *theirs) * 86400);
        ++count;
    }
}

TEST(Night, TimesAndAltitudesAgreeWithPyEphem) {
    const std::vector<FixtureRow> rows = readFixture();
    ASSERT_GT(rows.size(), 200u);
    // The fixture's rows for each night, by event name.
    std::map<std::string, std::map<std::string, FixtureRow>> nights;
    std::vector<FixtureRow> altaz;
    for (const FixtureRow& row : rows) {
        if (row.event.find("altaz") != std::string::npos)
            altaz.push_back(row);
        else
            nights[row.site + " " + row.date][row.event] = row;
    }
    ASSERT_EQ(nights.size(), 14u);
    double altitudeOff = 0;  // degrees, at Uranus's transits
    double altazOff = 0;     // degrees, at the sampled instants
    const std::pair<const char*, double> twilights[] = {
        {"civil", -6}, {"nautical", -12}, {"astronomical", -18}};
    for (const auto& [name, events] : nights) {
        const FixtureRow& any = events.begin()->second;
        NightQuestion q;
        q.site = any.place;
        q.localNoon = localNoon(any.date, any.place);
        for (const auto& [kind, altitude] : twilights) {
            q.twilightAltitudeDeg = altitude;
            const Night night = computeNight(q);
            const std::string k = kind;
            expectSameEvent(night.twilightEnd, events.at(k + "_end").jd, name + " " + k + "_end",
                            "twilight");
            expectSameEvent(night.twilightStart, events.at(k + "_start").jd,
                            name + " " + k + "_start", "twilight");
            if (altitude == -12) {
                expectSameEvent(night.sunset, events.at("sunset").jd, name + " sunset",
                                "sunset, sunrise");
                expectSameEvent(night.sunrise, events.at("sunrise").jd, name + " sunrise",
                                "sunset, sunrise");
                expectSameEvent(night.uranusRise, events.at("uranus_rise").jd, name + " rise",
                                "Uranus rise, set");
                expectSameEvent(night.uranusSet, events.at("uranus_set").jd, name + " set",
                                "Uranus rise, set");
                expectSameEvent(night.uranusTransit, events.at("uranus_transit").jd,
                                name + " transit", "Uranus transit");
                EXPECT_NEAR(night.uranusTransitAltitudeDeg, events.at("uranus_transit").altitudeDeg,
                            0.05)
                    << name;
            }
        }
    }
    for (const FixtureRow& row : altaz) {
        const SkyBody body = row.event == "sun_altaz" ? SkyBody::sun : SkyBody::uranus;
        const HorizontalPlace place = horizontalPlace(body, row.place, *row.jd);
        const std::string what = row.site + " " + row.event + " " + std::to_string(*row.jd);
        EXPECT_NEAR(place.altitudeDeg, row.altitudeDeg, 0.05) << what;
        double azimuthOff = std::remainder(place.azimuthDeg - row.azimuthDeg, 360.0);
        EXPECT_LT(std::fabs(azimuthOff) * std::cos(row.altitudeDeg * M_PI / 180), 0.05) << what;
        altazOff = std::max(altazOff, std::fabs(place.altitudeDeg - row.altitudeDeg));
    }
    // The figures of the closing note.
    std::printf("against PyEphem: event, instants compared, largest difference (s)\n");
    for (const auto& [kind, found] : largestOff)
        std::printf("  %-18s %3d %6.1f\n", kind.c_str(), found.second, found.first);
    std::printf(
        "  altitude at transit: largest difference %.4f deg; altitudes of the Sun and\n"
        "  Uranus at %zu instants: %.4f deg\n",
        altitudeOff, altaz.size(), altazOff);
}

}  // namespace
}  // namespace uf
