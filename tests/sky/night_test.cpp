// The night's times and altitudes, and the Moon's, against PyEphem (tests/data/tonight-pyephem.csv,
// made by tools/make_tonight_fixture.py) at sites from sea level to 4200 m and from the equator to
// 70 degrees north, polar day and night among them: times within a minute (the Moon's within two),
// altitudes within 0.05 degrees, the Moon's illuminated fraction within 0.01.
#include "sky/night.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "sky/night_moon.h"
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
    double value = 0;
};

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ','))
        out.push_back(field);
    while (out.size() < 10)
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
        row.value = f[9].empty() ? 0 : std::stod(f[9]);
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

// The differences seen for each quantity (seconds, degrees or a fraction).
std::map<std::string, std::vector<double>> differences;

void note(const std::string& quantity, double difference) {
    differences[quantity].push_back(std::fabs(difference));
}

void expectSameEvent(const std::optional<double>& ours, const std::optional<double>& theirs,
                     const std::string& what, const std::string& kind,
                     double toleranceDays = minuteDays) {
    ASSERT_EQ(ours.has_value(), theirs.has_value()) << what;
    if (ours) {
        EXPECT_NEAR(*ours, *theirs, toleranceDays)
            << what << " off by " << (*ours - *theirs) * 86400 << " s";
        note(kind + " (s)", (*ours - *theirs) * 86400);
    }
}

// The fixture's rows for each night, by event name, and its sampled places.
struct Fixture {
    std::map<std::string, std::map<std::string, FixtureRow>> nights;
    std::vector<FixtureRow> places;
};

Fixture fixture() {
    Fixture f;
    for (const FixtureRow& row : readFixture()) {
        if (row.event.find("altaz") != std::string::npos)
            f.places.push_back(row);
        else
            f.nights[row.site + " " + row.date][row.event] = row;
    }
    return f;
}

void printFigures() {
    std::printf("against PyEphem: quantity, compared, median, largest difference\n");
    for (auto& [quantity, found] : differences) {
        std::sort(found.begin(), found.end());
        std::printf("  %-28s %4zu %9.4f %9.4f\n", quantity.c_str(), found.size(),
                    found[found.size() / 2], found.back());
    }
    differences.clear();
}

TEST(Night, TimesAndAltitudesAgreeWithPyEphem) {
    const Fixture f = fixture();
    ASSERT_EQ(f.nights.size(), 26u);
    const std::pair<const char*, double> twilights[] = {
        {"civil", -6}, {"nautical", -12}, {"astronomical", -18}};
    for (const auto& [name, events] : f.nights) {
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
            if (altitude != -12)
                continue;
            expectSameEvent(night.sunset, events.at("sunset").jd, name + " sunset",
                            "sunset, sunrise");
            expectSameEvent(night.sunrise, events.at("sunrise").jd, name + " sunrise",
                            "sunset, sunrise");
            expectSameEvent(night.uranusRise, events.at("uranus_rise").jd, name + " rise",
                            "Uranus rise, set");
            expectSameEvent(night.uranusSet, events.at("uranus_set").jd, name + " set",
                            "Uranus rise, set");
            expectSameEvent(night.uranusTransit, events.at("uranus_transit").jd, name + " transit",
                            "Uranus transit");
            const double theirs = events.at("uranus_transit").altitudeDeg;
            EXPECT_NEAR(night.uranusTransitAltitudeDeg, theirs, 0.05) << name;
            note("Uranus altitude, transit", night.uranusTransitAltitudeDeg - theirs);

            const MoonNight moon = moonOfNight(q, night);
            expectSameEvent(moon.rise, events.at("moon_rise").jd, name + " moon rise",
                            "Moon rise, set", 2 * minuteDays);
            expectSameEvent(moon.set, events.at("moon_set").jd, name + " moon set",
                            "Moon rise, set", 2 * minuteDays);
            const FixtureRow& phase = events.at("moon_phase");
            const double fraction = moonIlluminatedFraction(*phase.jd);
            EXPECT_NEAR(fraction, phase.value, 0.01) << name;
            note("Moon illuminated fraction", fraction - phase.value);
            const FixtureRow& apart = events.at("moon_from_uranus");
            const double angle =
                angleBetweenDeg(MoonSky(*apart.jd).at(q.site, *apart.jd).place,
                                horizontalPlace(SkyBody::uranus, q.site, *apart.jd));
            EXPECT_NEAR(angle, apart.value, 0.05) << name;
            note("Moon from Uranus (deg)", angle - apart.value);
        }
    }
    for (const FixtureRow& row : f.places) {
        HorizontalPlace place;
        std::string body = "Uranus";
        if (row.event == "moon_altaz") {
            place = MoonSky(*row.jd).at(row.place, *row.jd).place;
            body = "Moon";
        } else if (row.event == "sun_altaz") {
            place = horizontalPlace(SkyBody::sun, row.place, *row.jd);
            body = "Sun";
        } else {
            place = horizontalPlace(SkyBody::uranus, row.place, *row.jd);
        }
        const std::string what = row.site + " " + row.event + " " + std::to_string(*row.jd);
        EXPECT_NEAR(place.altitudeDeg, row.altitudeDeg, 0.05) << what;
        const double azimuthOff = std::remainder(place.azimuthDeg - row.azimuthDeg, 360.0) *
                                  std::cos(row.altitudeDeg * std::numbers::pi / 180);
        EXPECT_LT(std::fabs(azimuthOff), 0.05) << what;
        note(body + " altitude (deg)", place.altitudeDeg - row.altitudeDeg);
        note(body + " azimuth x cos alt (deg)", azimuthOff);
    }
    printFigures();
}

// The site's height moves only the parallax: at sea level and at 4200 m the Sun sets within a few
// seconds of each other; over the horizon lowered by the dip it sets later by the time the dip
// takes it, and on the first days of the polar night at 68.35 N, 380 m it sets only over the dip.
TEST(Night, HeightMovesTheHorizonOnlyWithTheDip) {
    NightQuestion q;
    q.site = {19.82, -155.47, 0};
    q.localNoon = localNoon("2026-12-26", q.site);
    const Night sea = computeNight(q);
    q.site.heightM = 4200;
    const Night high = computeNight(q);
    ASSERT_TRUE(sea.sunset && high.sunset);
    EXPECT_NEAR(*high.sunset, *sea.sunset, 5.0 / 86400);
    EXPECT_DOUBLE_EQ(horizonDipOf(q), 0);
    q.horizonDip = true;
    EXPECT_NEAR(horizonDipOf(q), 1.76 * std::sqrt(4200.0) / 60, 1e-12);
    const Night dipped = computeNight(q);
    ASSERT_TRUE(dipped.sunset);
    // 1.90 degrees of dip at 19.8 N in December: the Sun sinks 0.22 degrees a minute there.
    EXPECT_NEAR((*dipped.sunset - *sea.sunset) * 1440, 8.6, 0.5);
    EXPECT_LT(*dipped.sunrise, *high.sunrise);

    NightQuestion polar;
    polar.site = {68.35, 18.82, 380};
    polar.localNoon = localNoon("2026-12-08", polar.site);
    EXPECT_FALSE(computeNight(polar).sunset);
    polar.horizonDip = true;
    EXPECT_TRUE(computeNight(polar).sunset);
}

TEST(Night, TheSkyAtAnInstantNamesWhatKeepsItFromTheWindow) {
    NightQuestion q;
    q.site = {52, 4.5, 0};
    q.localNoon = localNoon("2026-12-26", q.site);
    const Night night = computeNight(q);
    ASSERT_EQ(night.windows.size(), 1u);
    const TimeSpan& w = night.windows[0];
    SiteSky sky(q.site);
    EXPECT_EQ(skyStateAt(q, sky, (w.from + w.to) / 2), SkyState::window);
    EXPECT_EQ(skyStateAt(q, sky, night.sunNoon), SkyState::daylight);
    EXPECT_EQ(skyStateAt(q, sky, (*night.sunset + *night.twilightEnd) / 2), SkyState::twilight);
    // Uranus sets at 05:19, the nautical twilight begins at 06:25.
    EXPECT_EQ(skyStateAt(q, sky, (*night.uranusSet + *night.twilightStart) / 2),
              SkyState::uranusLow);
}

// How much of the window the Moon is up, from its risings and settings: the night of 2026
// December 26 at 52 N, where it rises in the window and stays up past its end.
TEST(NightMoon, TheTimeUpInTheWindowFollowsItsRisingAndSetting) {
    NightQuestion q;
    q.site = {52, 4.5, 0};
    q.localNoon = localNoon("2026-12-26", q.site);
    const Night night = computeNight(q);
    const MoonNight moon = moonOfNight(q, night);
    ASSERT_TRUE(moon.rise && moon.set);
    ASSERT_EQ(night.windows.size(), 1u);
    const TimeSpan& w = night.windows[0];
    ASSERT_GT(*moon.rise, w.from);
    ASSERT_GT(*moon.set, w.to);
    EXPECT_NEAR(moon.upInWindowsDays, w.to - *moon.rise, 1e-9);
    EXPECT_NEAR(moon.windowsDays, w.to - w.from, 1e-12);
    EXPECT_DOUBLE_EQ(moon.middle, (w.from + w.to) / 2);
    EXPECT_GT(moon.illuminatedFraction, 0.8);
    EXPECT_FALSE(moon.upAtStart);
}

}  // namespace
}  // namespace uf
