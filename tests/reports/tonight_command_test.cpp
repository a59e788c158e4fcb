// `uranus-finder tonight`: its options, its report and CSV, the default night, the nights
// without a window and the local times.
#include "reports/tonight_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_capture.h"
#include "test_csv.h"

namespace uf {
namespace {

// 2026 December 24, 12h UT, as the system clock gives it.
constexpr std::time_t christmasEveNoon = 1798113600;

CommandRun run(const std::vector<std::string>& args, std::time_t now = christmasEveNoon) {
    return captureCommand([&] { return runTonightCommand(args, now); });
}

// The CSV's rows as field lists, by event name (several rows may share one).
std::multimap<std::string, std::vector<std::string>> csvRows(const std::string& text) {
    const std::vector<std::string> lines = splitText(text, '\n');
    EXPECT_EQ(lines.at(0),
              "event,body,jd,time,altitude_deg,azimuth_deg,sep_arcsec,pa_deg,magnitude,note,side,"
              "sky,lit_fraction,from_uranus_deg,up_fraction");
    std::multimap<std::string, std::vector<std::string>> rows;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        std::vector<std::string> fields;
        std::string field;
        bool quoted = false;
        for (const char c : lines[k]) {
            if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                fields.push_back(field);
                field.clear();
            } else {
                field += c;
            }
        }
        fields.push_back(field);
        EXPECT_EQ(fields.size(), 15u) << lines[k];
        rows.emplace(fields[0], fields);
    }
    return rows;
}

double jdOf(const std::multimap<std::string, std::vector<std::string>>& rows,
            const std::string& event) {
    const auto at = rows.find(event);
    EXPECT_NE(at, rows.end()) << event;
    return at == rows.end() || at->second[2].empty() ? 0 : std::stod(at->second[2]);
}

TEST(TonightCommand, BadOptionsGiveOneLineAndStatus2) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--date", "2026-12-24"},
        {"--site"},
        {"--site", "52"},
        {"--site", "52,4.5,0,7"},
        {"--site", "north,east"},
        {"--site", "90.5,0"},
        {"--site", "52,-181"},
        {"--site", "52,4.5,-1000"},
        {"--site", "52,4.5", "--date", "2026-02-29"},
        {"--site", "52,4.5", "--date", "2026-12-24T21"},
        {"--site", "52,4.5", "--date", "24/12/2026"},
        {"--site", "52,4.5", "--date", "1582-10-10"},
        {"--site", "52,4.5", "--twilight", "dark"},
        {"--site", "52,4.5", "--min-altitude", "90"},
        {"--site", "52,4.5", "--min-altitude", "-5"},
        {"--site", "52,4.5", "--min-altitude", "high"},
        {"--site", "52,4.5", "--frobnicate"},
        {"--site", "52,4.5", "stray"},
        {"--site", "52,4.5", "--nights", "0"},
        {"--site", "52,4.5", "--nights", "367"},
        {"--site", "52,4.5", "--nights", "2.5"},
        {"--site", "52,4.5", "--nights", "week"},
        {"--site", "52,4.5", "--date", "11000-12-01", "--nights", "40"},  // past the site's years
    };
    expectUsageErrors([](const std::vector<std::string>& args) { return run(args); }, cases,
                      "uranus-finder tonight: ");
}

TEST(TonightCommand, TheSiteOfTheSettingsFileWhenNoneIsGiven) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string home = saved == nullptr ? "" : saved;
    std::string folder = "/tmp/uranus-tonight-site-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    const CommandRun none = run({"--date", "2026-12-24"});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("--site is required"), std::string::npos) << none.err;

    std::filesystem::create_directories(folder + "/uranus-finder");
    std::ofstream(folder + "/uranus-finder/config.toml") << "site = \"52,4.5\"\n";
    const CommandRun fromFile = run({"--date", "2026-12-24", "--csv"});
    const CommandRun given = run({"--site", "52,4.5", "--date", "2026-12-24", "--csv"});
    EXPECT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, given.out);
    // The command line over the file, and --no-config without the file.
    EXPECT_EQ(run({"--site", "-33.9,18.4", "--date", "2026-12-24", "--csv"}).out,
              run({"--site", "-33.9,18.4", "--date", "2026-12-24", "--csv", "--no-config"}).out);
    EXPECT_EQ(run({"--date", "2026-12-24", "--no-config"}).status, 2);
    std::ofstream(folder + "/uranus-finder/config.toml") << "site = \"north\"\n";
    const CommandRun bad = run({"--date", "2026-12-24"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("config.toml:1:"), std::string::npos) << bad.err;

    std::filesystem::remove_all(folder);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
}

TEST(TonightCommand, AMidNorthernWinterNight) {
    // 52 N, 4.5 E, the night of 2026 December 24; PyEphem's times (tests/data/tonight-pyephem.csv).
    const CommandRun r = run({"--site", "52,4.5", "--date", "2026-12-24", "--csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = csvRows(r.out);
    const std::map<std::string, double> pyephem = {
        {"sunset", 2461399.14870206},         {"twilight_end", 2461399.20749828},
        {"twilight_start", 2461399.76718227}, {"sunrise", 2461399.82594702},
        {"uranus_rise", 2461399.06429564},    {"uranus_transit", 2461399.39603285},
        {"uranus_set", 2461399.72774631},
    };
    ASSERT_EQ(rows.count("sunset"), 1u);
    for (const auto& [event, jd] : pyephem)
        EXPECT_NEAR(jdOf(rows, event), jd, 1.0 / 1440) << event;
    EXPECT_EQ(rows.find("sunset")->second[3].substr(0, 17), "2026-12-24T15:34:");
    EXPECT_EQ(rows.find("uranus_transit")->second[4].substr(0, 4), "58.5");
    // At each event the body stands at its altitude: the upper limb of the Sun and the centre of
    // Uranus at the 34' of refraction, the Sun's centre at -12 degrees for nautical twilight.
    const auto altitudeAt = [&](const char* event) {
        return std::stod(rows.find(event)->second[4]);
    };
    EXPECT_NEAR(altitudeAt("sunset"), -(34.0 + 16.3) / 60, 0.005);
    EXPECT_NEAR(altitudeAt("sunrise"), -(34.0 + 16.3) / 60, 0.005);
    EXPECT_NEAR(altitudeAt("uranus_rise"), -34.0 / 60, 0.001);
    EXPECT_NEAR(altitudeAt("uranus_set"), -34.0 / 60, 0.001);
    EXPECT_NEAR(altitudeAt("twilight_end"), -12, 0.001);
    EXPECT_NEAR(altitudeAt("twilight_start"), -12, 0.001);
    EXPECT_NEAR(std::stod(rows.find("uranus_transit")->second[5]), 180, 1e-4);  // due south
    // Dark from the end of nautical twilight until Uranus sinks below 20 degrees.
    ASSERT_EQ(rows.count("window_start"), 1u);
    EXPECT_EQ(rows.count("no_window"), 0u);
    const double from = jdOf(rows, "window_start");
    const double to = jdOf(rows, "window_end");
    EXPECT_EQ(from, jdOf(rows, "twilight_end"));
    EXPECT_GT(to, jdOf(rows, "uranus_transit"));
    EXPECT_LT(to, jdOf(rows, "uranus_set"));
    ASSERT_EQ(rows.count("farthest"), 5u);
    for (auto [at, end] = rows.equal_range("farthest"); at != end; ++at) {
        const std::vector<std::string>& f = at->second;
        EXPECT_GE(std::stod(f[2]), from) << f[1];
        EXPECT_LE(std::stod(f[2]), to) << f[1];
        EXPECT_GE(std::stod(f[4]), 20 - 1e-6) << f[1];  // Uranus's altitude then
        EXPECT_GT(std::stod(f[6]), 5) << f[1];          // separation, arc seconds
        EXPECT_GT(std::stod(f[8]), 13) << f[1];         // magnitude
    }
    // The best instants: within 0.3" of the farthest, Uranus at least as high.
    ASSERT_EQ(rows.count("best"), 5u);
    for (auto [at, end] = rows.equal_range("best"); at != end; ++at) {
        const std::vector<std::string>& b = at->second;
        const auto farthest = std::find_if(rows.begin(), rows.end(), [&](const auto& row) {
            return row.first == "farthest" && row.second[1] == b[1];
        });
        ASSERT_NE(farthest, rows.end());
        EXPECT_GE(std::stod(b[6]), std::stod(farthest->second[6]) - 0.3 - 1e-3) << b[1];
        EXPECT_GE(std::stod(b[4]), std::stod(farthest->second[4])) << b[1];
        EXPECT_GE(std::stod(b[2]), from) << b[1];
        EXPECT_LE(std::stod(b[2]), to) << b[1];
    }
    // Greatest elongations: maxima of the separation within three days of the night, each with
    // the side its position angle names and the sky then. In 2026 the orbits are seen nearly
    // face on: Ariel's separation stays within 13.5" to 14.2", Umbriel's does not.
    const std::map<std::string, double> sideAngles = {{"N", 0},    {"NE", 45}, {"E", 90},
                                                      {"SE", 135}, {"S", 180}, {"SW", 225},
                                                      {"W", 270},  {"NW", 315}};
    std::map<std::string, int> per;
    for (auto [at, end] = rows.equal_range("elongation"); at != end; ++at) {
        const std::vector<std::string>& e = at->second;
        ++per[e[1]];
        EXPECT_GT(std::stod(e[2]), from - 3.5);
        EXPECT_LT(std::stod(e[2]), to + 3.5);
        ASSERT_EQ(sideAngles.count(e[10]), 1u) << e[10];
        EXPECT_LE(std::fabs(std::remainder(std::stod(e[7]) - sideAngles.at(e[10]), 360.0)), 22.5);
        EXPECT_TRUE(e[11] == "window" || e[11] == "twilight" || e[11] == "uranus_low" ||
                    e[11] == "daylight")
            << e[11];
    }
    EXPECT_EQ(per["Ariel"], 0);
    EXPECT_GE(per["Umbriel"], 2);
    ASSERT_GE(rows.count("face_on"), 3u);
    EXPECT_EQ(rows.find("face_on")->second[1], "Ariel");
    EXPECT_EQ(rows.find("face_on")->second[9],
              "seen nearly face on: 13.5 to 14.2 arcsec all night");
    // The Moon: 2026 December 24 it rises at 15:45 UT to the nearest minute, 99 % lit (PyEphem:
    // 15:44:54, 0.986 at midnight), up through most of the window.
    EXPECT_NEAR(jdOf(rows, "moon_rise"), 2461399.156180, 2.0 / 1440);
    const std::vector<std::string>& moon = rows.find("moon")->second;
    EXPECT_NEAR(std::stod(moon[12]), 0.986, 0.01);
    EXPECT_GT(std::stod(moon[14]), 0.5);
    EXPECT_LE(std::stod(moon[14]), 1);
    // The table says the same for people.
    const CommandRun table = run({"--site", "52,4.5", "--date", "2026-12-24"});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("Sun sets                     2026-12-24 15:34\n"), std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("altitude 58.5 deg"), std::string::npos);
    EXPECT_NE(table.out.find("Uranus rises                 2026-12-24 13:33  azimuth 54 deg\n"),
              std::string::npos);
    EXPECT_NE(table.out.find("Observing window             2026-12-24 16:59 to "),
              std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("\nMiranda    2026-12-2"), std::string::npos);
    EXPECT_NE(table.out.find("\nAriel      seen nearly face on: 13.5\" to 14.2\" all night\n"),
              std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("\nMoon rises                   2026-12-24 15:45  azimuth "),
              std::string::npos);
    EXPECT_NE(table.out.find("\nMoon                         99 % lit, "), std::string::npos);
}

// The height is the site's above sea level and moves only the parallax: at 1190 m the Sun sets
// when it does at sea level (PyEphem: 15:42:54 UT on 2026 December 26 at 47.05 N, 8.3 E: 15:43);
// --horizon-dip lowers the horizon by 1.01 degrees, which sets it 8 minutes later, and says so.
TEST(TonightCommand, TheHorizonIsTheSeaLevelOneUnlessTheDipIsAsked) {
    const std::vector<std::string> site = {"--site", "47.05,8.3,1190", "--date", "2026-12-26"};
    const CommandRun r = run(site);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Sun sets                     2026-12-26 15:43\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Horizon lowered"), std::string::npos);
    std::vector<std::string> dipped = site;
    dipped.push_back("--horizon-dip");
    const CommandRun d = run(dipped);
    ASSERT_EQ(d.status, 0) << d.err;
    EXPECT_NE(d.out.find("\nHorizon lowered by the dip for the height, 1.01 deg"),
              std::string::npos)
        << d.out;
    EXPECT_NE(d.out.find("Sun sets                     2026-12-26 15:50\n"), std::string::npos);
    dipped.push_back("--csv");
    const auto rows = csvRows(run(dipped).out);
    // The Sun's upper limb at the dipped horizon when it sets.
    EXPECT_NEAR(std::stod(rows.find("sunset")->second[4]), -(34.0 + 16.3) / 60 - 1.0118, 0.005);
}

TEST(TonightCommand, NightsWithoutAWindowSaySo) {
    struct Case {
        std::vector<std::string> args;
        const char* sentence;
    };
    const Case cases[] = {
        {{"--site", "69.65,18.96", "--date", "2027-06-21"},
         "No observing window: the Sun does not set tonight at this site (midnight Sun)."},
        {{"--site", "60,10", "--date", "2027-06-21", "--twilight", "astronomical"},
         "No observing window: the Sun does not go below -18 deg tonight at this site, the sky "
         "stays too light."},
        {{"--site", "-80,0", "--date", "2027-06-21"},
         "No observing window: Uranus does not rise at this site."},
        {{"--site", "-60,0", "--date", "2027-06-21"},
         "No observing window: Uranus does not climb above 20 deg at this site (at most 8.6 deg, "
         "at transit)."},
        {{"--site", "-30.24,-70.74,2200", "--date", "2027-05-20"},
         "No observing window: Uranus is too close to the Sun (5 deg away) and is above 20 deg "
         "only while the Sun is above -12 deg."},
    };
    for (const Case& c : cases) {
        const CommandRun r = run(c.args);
        ASSERT_EQ(r.status, 0) << c.sentence << r.err;
        EXPECT_NE(r.out.find(c.sentence), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Farthest"), std::string::npos);
        std::vector<std::string> csv = c.args;
        csv.push_back("--csv");
        const CommandRun rows = run(csv);
        const auto parsed = csvRows(rows.out);
        ASSERT_EQ(parsed.count("no_window"), 1u) << c.sentence;
        EXPECT_EQ(parsed.count("farthest"), 0u);
        std::string sentence = c.sentence;
        sentence = sentence.substr(0, sentence.find(" (at most"));
        if (sentence.back() == '.')
            sentence.pop_back();
        EXPECT_EQ(parsed.find("no_window")->second[9].substr(0, sentence.size()), sentence);
    }
    // Polar night: no sunset or sunrise, but the window, and Uranus never sets.
    const CommandRun polar = run({"--site", "69.65,18.96,100", "--date", "2026-12-21"});
    EXPECT_NE(polar.out.find("Sun sets                     - (polar night)"), std::string::npos)
        << polar.out;
    EXPECT_NE(polar.out.find("Uranus sets                  - (it does not set at this site)"),
              std::string::npos);
    EXPECT_NE(polar.out.find("Observing window"), std::string::npos);
}

TEST(TonightCommand, TheDefaultNightIsTheCurrentOrComingOne) {
    // The night of a date runs from local noon to local noon; at 4.5 E local mean time is
    // 18 minutes ahead of UT, at 120 W eight hours behind.
    struct Case {
        std::time_t now;
        const char* site;
        const char* night;
    };
    const Case cases[] = {
        {christmasEveNoon, "52,4.5", "the night of 2026-12-24"},
        {christmasEveNoon - 9 * 3600, "52,4.5", "the night of 2026-12-23"},   // 03:00 UT
        {christmasEveNoon - 10 * 60, "52,4.5", "the night of 2026-12-24"},    // 12:08 local
        {christmasEveNoon - 30 * 60, "52,4.5", "the night of 2026-12-23"},    // 11:48 local
        {christmasEveNoon + 7 * 3600, "40,-120", "the night of 2026-12-23"},  // 11:00 local
        {christmasEveNoon + 9 * 3600, "40,-120", "the night of 2026-12-24"},  // 13:00 local
    };
    for (const Case& c : cases) {
        const CommandRun r = run({"--site", c.site}, c.now);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(c.night), std::string::npos) << c.now << " " << c.site;
    }
}

TEST(TonightCommand, LocalTimesFollowTheTimeZone) {
    const char* old = std::getenv("TZ");
    const std::string saved = old != nullptr ? old : "";
    setenv("TZ", "CET-1", 1);  // one hour east of UT, no summer time
    tzset();
    const CommandRun utc = run({"--site", "52,4.5", "--date", "2026-12-24", "--csv"});
    const CommandRun local = run({"--site", "52,4.5", "--date", "2026-12-24", "--csv", "--local"});
    const CommandRun table = run({"--site", "52,4.5", "--date", "2026-12-24", "--local"});
    const CommandRun nights =
        run({"--site", "52,4.5", "--date", "2026-12-24", "--local", "--nights", "3"});
    // Across the change to summer time, both names.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const CommandRun spring =
        run({"--site", "52,4.5", "--date", "2027-03-27", "--local", "--nights", "2"});
    if (old != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    ASSERT_EQ(local.status, 0) << local.err;
    const auto u = csvRows(utc.out);
    const auto l = csvRows(local.out);
    const std::string sunsetUt = u.find("sunset")->second[3];
    const std::string sunsetLocal = l.find("sunset")->second[3];
    EXPECT_EQ(sunsetUt.substr(0, 11), "2026-12-24T");
    EXPECT_EQ(sunsetUt.back(), 'Z');
    EXPECT_EQ(sunsetLocal.substr(sunsetLocal.size() - 6), "+01:00");
    EXPECT_EQ(std::stoi(sunsetLocal.substr(11, 2)), std::stoi(sunsetUt.substr(11, 2)) + 1);
    EXPECT_EQ(sunsetLocal.substr(13, 6), sunsetUt.substr(13, 6));
    EXPECT_EQ(u.find("sunset")->second[2], l.find("sunset")->second[2]);  // jd stays UT
    EXPECT_NE(table.out.find("Sun sets                     2026-12-24 16:34 CET\n"),
              std::string::npos)
        << table.out;
    EXPECT_EQ(table.out.find("(times UT)"), std::string::npos);
    // A list of nights names the zone in its heading.
    EXPECT_NE(nights.out.find(": 3 nights from 2026-12-24 (times CET)\n"), std::string::npos)
        << nights.out;
    EXPECT_NE(spring.out.find(": 2 nights from 2027-03-27 (times CET/CEST)\n"), std::string::npos)
        << spring.out;
}

}  // namespace
}  // namespace uf

namespace uf {
namespace {

// A list of nights: one line a night, each night's window, Moon and greatest separations those of
// the night's own report.
TEST(TonightCommand, AListOfNightsGivesEachNightAsItsOwnReportDoes) {
    const CommandRun list =
        run({"--site", "52,4.5", "--date", "2026-12-31", "--nights", "3", "--csv"});
    ASSERT_EQ(list.status, 0) << list.err;
    const std::vector<std::string> lines = splitText(list.out, '\n');
    ASSERT_EQ(lines.size(), 4u) << list.out;
    EXPECT_EQ(lines[0].rfind("date,window_start_jd,window_start,window_end_jd,window_end,", 0), 0u);
    EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ','), 20);
    const char* dates[] = {"2026-12-31", "2027-01-01", "2027-01-02"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(std::count(lines[k + 1].begin(), lines[k + 1].end(), ','), 20) << lines[k + 1];
        const std::vector<std::string> fields = splitText(lines[k + 1], ',');
        ASSERT_GE(fields.size(), 20u) << lines[k + 1];
        EXPECT_EQ(fields[0], dates[k]);
        const auto night = csvRows(run({"--site", "52,4.5", "--date", dates[k], "--csv"}).out);
        EXPECT_EQ(fields[1], night.find("window_start")->second[2]) << dates[k];
        EXPECT_EQ(fields[3], night.find("window_end")->second[2]) << dates[k];
        const std::vector<std::string>& moon = night.find("moon")->second;
        EXPECT_EQ(fields[7], moon[12]);
        EXPECT_EQ(fields[8], moon[14]);
        EXPECT_EQ(fields[9], moon[13]);
        const auto oberon = std::find_if(night.begin(), night.end(), [](const auto& row) {
            return row.first == "farthest" && row.second[1] == "Oberon";
        });
        ASSERT_NE(oberon, night.end());
        EXPECT_EQ(fields[17], oberon->second[6]) << dates[k];
    }
    // The table: a line a night, and nights without a window say why in a word.
    const CommandRun table =
        run({"--site", "69.65,18.96", "--date", "2027-06-19", "--nights", "2"});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find(": 2 nights from 2027-06-19 (times UT)\n"), std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("\n2027-06-19  - (midnight Sun)"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("\n2027-06-20  - (midnight Sun)"), std::string::npos) << table.out;
}

}  // namespace
}  // namespace uf

namespace uf {
namespace {

// --date: a date alone is the night that begins on its evening; a date and time (UT), with or
// without Z, or now, the night under way or coming next then at the site.
TEST(TonightCommand, TheDateNamesTheNightOfItsEveningOrOfItsInstant) {
    const struct {
        const char* date;
        const char* night;
    } cases[] = {
        {"2026-12-24", "the night of 2026-12-24"},
        {"2026-12-24Z", "the night of 2026-12-24"},
        {"2026-12-24T21:00", "the night of 2026-12-24"},
        {"2026-12-25T05:00:30.5Z", "the night of 2026-12-24"},  // before local mean noon
        {"2026-12-25T12:00Z", "the night of 2026-12-25"},       // after it at 4.5 E
        {"now", "the night of 2026-12-24"},                     // 2026-12-24 12:00 UT
    };
    for (const auto& c : cases) {
        const CommandRun r = run({"--site", "52,4.5", "--date", c.date});
        ASSERT_EQ(r.status, 0) << c.date << r.err;
        EXPECT_NE(r.out.find(c.night), std::string::npos) << c.date << r.out.substr(0, 80);
    }
    const CommandRun bad = run({"--site", "52,4.5", "--date", "2026-12-24 21:00"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS[.fff]] (UT, each with an optional "
                           "Z) or now"),
              std::string::npos)
        << bad.err;
}

}  // namespace
}  // namespace uf

namespace uf {
namespace {

// The settings file's horizon_dip is the default of --horizon-dip.
TEST(TonightCommand, TheHorizonDipAndLocalTimesFromTheSettingsFile) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string home = saved == nullptr ? "" : saved;
    std::string folder = "/tmp/uranus-tonight-dip-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    std::filesystem::create_directories(folder + "/uranus-finder");
    std::ofstream(folder + "/uranus-finder/config.toml") << "horizon_dip = true\nlocal = true\n";
    const std::vector<std::string> args = {"--site", "47.05,8.3,1190", "--date", "2026-12-26"};
    const CommandRun fromFile = run(args);
    std::vector<std::string> noConfig = args;
    noConfig.push_back("--no-config");
    const CommandRun without = run(noConfig);
    std::ofstream(folder + "/uranus-finder/config.toml") << "horizon_dip = 1\n";
    const CommandRun bad = run(args);
    std::filesystem::remove_all(folder);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);

    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_NE(fromFile.out.find("Horizon lowered by the dip"), std::string::npos);
    EXPECT_EQ(fromFile.out.find("(times UT)"), std::string::npos);  // local = true
    ASSERT_EQ(without.status, 0) << without.err;
    EXPECT_EQ(without.out.find("Horizon lowered"), std::string::npos);
    EXPECT_NE(without.out.find("(times UT)"), std::string::npos);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("horizon_dip must be true or false"), std::string::npos) << bad.err;
}

// The Julian Day of 0 h UT on the date YYYY-MM-DD.
double midnightJulianDay(const std::string& date) {
    std::tm parts{};
    EXPECT_EQ(std::sscanf(date.c_str(), "%d-%d-%d", &parts.tm_year, &parts.tm_mon, &parts.tm_mday),
              3);
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    return 2440587.5 + static_cast<double>(timegm(&parts)) / 86400;
}

// The table's times are PyEphem's rounded to the nearest minute, as the almanacs round them, at
// the nine sites of tests/data/tonight-pyephem.csv; and its events come in the order they happen.
TEST(TonightCommand, TimesArePyEphemsToTheNearestMinuteInTimeOrder) {
    struct Night {
        std::string site;  // LAT,LON,HEIGHT
        double longitudeDeg = 0;
        std::map<std::string, double> events;  // the fixture's events that happen, Julian Day UT
    };
    std::map<std::string, Night> nights;  // by site name and date
    for (const std::string& line : test::csvDataLines("tonight-pyephem.csv")) {
        const std::vector<std::string> f = splitText(line, ',');
        ASSERT_GE(f.size(), 7u) << line;
        Night& night = nights[f[0] + " " + f[4]];
        night.site = f[1] + "," + f[2] + "," + f[3];
        night.longitudeDeg = std::stod(f[2]);
        if (!f[6].empty())
            night.events[f[5]] = std::stod(f[6]);
    }
    ASSERT_EQ(nights.size(), 26u);
    const std::map<std::string, std::string> labels = {
        {"Sun sets", "sunset"},
        {"Sun rises", "sunrise"},
        {"Nautical twilight ends", "nautical_end"},
        {"Nautical twilight begins", "nautical_start"},
        {"Uranus rises", "uranus_rise"},
        {"Uranus transits", "uranus_transit"},
        {"Uranus sets", "uranus_set"},
        {"Moon rises", "moon_rise"},
        {"Moon sets", "moon_set"},
    };
    int compared = 0, halfMinutes = 0;
    for (const auto& [name, night] : nights) {
        const std::string date = name.substr(name.find(' ') + 1);
        const CommandRun r = run({"--site", night.site, "--date", date});
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        // The night runs from noon to noon; PyEphem's Moon events are its first after noon,
        // which may fall after the next.
        const double nextNoon = midnightJulianDay(date) + 1.5 - night.longitudeDeg / 360;
        std::string last;
        for (const std::string& text : splitText(r.out, '\n')) {
            const std::string label = text.substr(0, text.find_last_not_of(' ', 28) + 1);
            const auto known = labels.find(label);
            if (known == labels.end() || text.size() < 45 || text[29] == '-')
                continue;
            const std::string shown = text.substr(29, 16);  // YYYY-MM-DD HH:MM
            EXPECT_GE(shown, last) << name << ": " << text << " before " << last;
            last = shown;
            const auto event = night.events.find(known->second);
            if (event == night.events.end() || event->second > nextNoon)
                continue;
            // The minute nearest PyEphem's instant; either neighbour within 2 s of a half minute
            // (the times agree within 1.2 s).
            const double seconds = (event->second - 2440587.5) * 86400;
            const double offHalf = std::fabs(std::fmod(seconds, 60.0) - 30);
            std::set<std::string> expected;
            for (const double shift :
                 offHalf < 2 ? std::vector<double>{-2, 2} : std::vector<double>{0}) {
                char buffer[32];
                const std::time_t minute =
                    static_cast<std::time_t>(std::llround((seconds + shift) / 60)) * 60;
                std::tm parts{};
                gmtime_r(&minute, &parts);
                std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &parts);
                expected.insert(buffer);
            }
            halfMinutes += offHalf < 2;
            EXPECT_EQ(expected.count(shown), 1u)
                << name << ": " << text << ", PyEphem " << std::fmod(seconds, 86400) / 3600 << " h";
            ++compared;
        }
    }
    EXPECT_GT(compared, 150);
    EXPECT_LT(halfMinutes, compared / 8) << compared;  // most are a single minute
}

}  // namespace
}  // namespace uf
