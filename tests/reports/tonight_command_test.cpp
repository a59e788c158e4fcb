// `uranus-finder tonight`: its options, its report and CSV, the default night, the nights
// without a window and the local times.
#include "reports/tonight_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_capture.h"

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
              "event,body,jd,time,altitude_deg,azimuth_deg,sep_arcsec,pa_deg,magnitude,note");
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
        EXPECT_EQ(fields.size(), 10u) << lines[k];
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
        {"--site", "52,4.5", "--date", "2026-12-24T21:00"},
        {"--site", "52,4.5", "--date", "24/12/2026"},
        {"--site", "52,4.5", "--date", "1582-10-10"},
        {"--site", "52,4.5", "--twilight", "dark"},
        {"--site", "52,4.5", "--min-altitude", "90"},
        {"--site", "52,4.5", "--min-altitude", "-5"},
        {"--site", "52,4.5", "--min-altitude", "high"},
        {"--site", "52,4.5", "--frobnicate"},
        {"--site", "52,4.5", "stray"},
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
    // Elongations east and west of each satellite within three days of the night.
    for (const char* side : {"elongation_east", "elongation_west"}) {
        std::map<std::string, int> per;
        for (auto [at, end] = rows.equal_range(side); at != end; ++at) {
            ++per[at->second[1]];
            EXPECT_GT(std::stod(at->second[2]), from - 3.5);
            EXPECT_LT(std::stod(at->second[2]), to + 3.5);
            const double pa = std::stod(at->second[7]);
            EXPECT_NEAR(pa, side == std::string("elongation_east") ? 90 : 270, 5);
        }
        EXPECT_EQ(per["Miranda"], 5) << side;  // a 1.41-day orbit in a week
        EXPECT_GE(per["Ariel"], 2) << side;
    }
    // The table says the same for people.
    const CommandRun table = run({"--site", "52,4.5", "--date", "2026-12-24"});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("Sun sets                     2026-12-24 15:34\n"), std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("altitude 58.5 deg"), std::string::npos);
    EXPECT_NE(table.out.find("Uranus rises                 2026-12-24 13:32  azimuth 54 deg\n"),
              std::string::npos);
    EXPECT_NE(table.out.find("Observing window             2026-12-24 16:58 to "),
              std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("\nMiranda    2026-12-2"), std::string::npos);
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
}

}  // namespace
}  // namespace uf
