/*
 * Runs the ephemeris command inside the test process and checks its status, its CSV, its table and
 * its error text. A test hands an option list to run, turns the CSV into rows with parseCsv, and
 * compares them with values computed from the theory, with a second run, or with fixed numbers.
 * Rows come in groups of satelliteCount per instant, so satellite i of instant k is row k *
 * satelliteCount + i. The last two tests change environment variables, which the whole process
 * shares, so they must not run at the same time as others in one process.
 */
#include "reports/ephemeris_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_capture.h"
#include "data/reference_data.h"
#include "ephemeris/planet_geometry.h"
#include "ephemeris/satellite_theory.h"
#include "sky/planet_place.h"

namespace uf {
namespace {

// No program is started, so variables that a test sets with setenv are in effect for the command.
// The lambda holds args by reference and has to be called before this function returns.
CommandRun run(const std::vector<std::string>& args) {
    return captureCommand([&] { return runEphemerisCommand(args); });
}

// A CSV row of the command, its numbers read back.
struct CsvRow {
    // The instant as a Julian Day in UT, also when --local is given.
    double jd = 0;
    std::string satellite;
    // x and y are the chart's offsets and change sign with --south-up; east and north are
    // arcseconds on the sky and do not. A negative depth is what the table calls "behind".
    double x = 0, y = 0, depth = 0, east = 0, north = 0, magnitude = 0;
    // Arcseconds, and degrees from north through east, from 0 up to but not including 360.
    double sep = 0, pa = 0;
    double planetRa = 0, planetDec = 0;  // degrees
    // Degrees, left empty when the header has no alt_deg column.
    std::optional<double> alt, az;       // with --site
};

// Reads a number and checks that its text is the shortest that reads back to the value read
// (std::to_chars; "0.1", not the 17 digits "0.10000000000000001").
double readExact(const std::string& text) {
    const double value = std::strtod(text.c_str(), nullptr);
    // 40 characters are ample: the shortest text of a double takes 24 at most. to_chars writes no
    // closing zero, so the string is built from the start of the buffer and the end pointer that
    // it returns.
    char again[40];
    EXPECT_EQ(text, std::string(again, std::to_chars(again, again + sizeof again, value).ptr));
    return value;
}

// Reads the CSV by the names of its header, which starts with the chart's columns.
std::vector<CsvRow> parseCsv(const std::string& text) {
    std::vector<std::string> lines = splitText(text, '\n');
    EXPECT_FALSE(lines.empty());
    // The chart's columns, the planet's place, then separation and position angle (and with
    // --site the altitude and azimuth), in this order.
    const std::string base =
        "jd,moon,x,y,depth,east_arcsec,north_arcsec,magnitude,planet_ra_deg,planet_dec_deg,"
        "sep_arcsec,pa_deg";
    // Just the start of the header is compared, so that the --site columns may follow.
    EXPECT_EQ(lines[0].substr(0, base.size()), base);
    const std::vector<std::string> names = splitText(lines[0], ',');
    // Gives a column's index, or -1 when the header lacks it; for alt_deg, -1 means a run without
    // --site.
    const auto column = [&](const std::string& name) {
        const auto at = std::find(names.begin(), names.end(), name);
        return at == names.end() ? -1 : static_cast<int>(at - names.begin());
    };
    EXPECT_GE(column("sep_arcsec"), 0);
    EXPECT_EQ(column("pa_deg"), column("sep_arcsec") + 1);
    std::vector<CsvRow> rows;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string> f = splitText(lines[k], ',');
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. The check below therefore skips a row of the wrong length itself, before it is
        // indexed; the caller's row count then fails as well.
        EXPECT_EQ(f.size(), names.size()) << lines[k];
        if (f.size() != names.size())
            continue;
        CsvRow row;
        row.jd = readExact(f[0]);
        row.satellite = f[1];
        row.x = readExact(f[2]);
        row.y = readExact(f[3]);
        row.depth = readExact(f[4]);
        row.east = readExact(f[5]);
        row.north = readExact(f[6]);
        row.magnitude = readExact(f[7]);
        row.planetRa = readExact(f[column("planet_ra_deg")]);
        row.planetDec = readExact(f[column("planet_dec_deg")]);
        row.sep = readExact(f[column("sep_arcsec")]);
        row.pa = readExact(f[column("pa_deg")]);
        // alt_deg stands for both columns: az_deg is read whenever alt_deg is there.
        if (column("alt_deg") >= 0) {
            row.alt = readExact(f[column("alt_deg")]);
            row.az = readExact(f[column("az_deg")]);
        }
        rows.push_back(row);
    }
    return rows;
}

// In the order in which the command prints them at each instant, which is also the index order of
// the computed offsets and of data.satellites.
const char* const satelliteNames[] = {"Ariel", "Umbriel", "Titania", "Oberon", "Miranda"};

// Recomputes the rows from the theory and compares with EXPECT_EQ, without a tolerance. That works
// because the CSV text reads back to the very double printed, and it means that the expressions
// here must round as the command's do: reordering a product or a sum can change the last bit and
// fail the test.
TEST(EphemerisCommand, CsvCarriesTheChartsNumbersExactly) {
    const CommandRun r = run({"--jd", "2451545", "--step-hours", "2", "--count", "3", "--csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<CsvRow> rows = parseCsv(r.out);
    ASSERT_EQ(rows.size(), 15u);
    const ReferenceData data = loadReferenceData();
    double T = 0;
    // T counts centuries of 36525 days from JD 2451545, so two hours are 2 / (36525 * 24) = 2 /
    // 876600. It grows by repeated addition; k * 2 / 876600.0 could differ in the last bit.
    for (int k = 0; k < 3; ++k) {
        if (k > 0)
            T = T + 2 / 876600.0;
        const PlanetGeometry planet = computePlanetGeometry(data, T);
        const auto offsets = computeSatelliteOffsets(data, planet, T, 0);
        for (int i = 0; i < satelliteCount; ++i) {
            const CsvRow& row = rows[k * satelliteCount + i];
            EXPECT_EQ(row.satellite, satelliteNames[i]);
            EXPECT_EQ(row.jd, T * 36525 + 2451545);
            EXPECT_EQ(row.x, offsets[i].x);
            EXPECT_EQ(row.y, offsets[i].y);
            EXPECT_EQ(row.depth, offsets[i].depth);
            // East is to the left on a chart with north up, hence the minus sign; north has the
            // same scale and keeps its sign.
            EXPECT_EQ(row.east, -offsets[i].x * 35.02 / planet.distance);
            EXPECT_EQ(row.north, offsets[i].y * 35.02 / planet.distance);
            EXPECT_EQ(row.magnitude,
                      data.satellites[i].magnitudeAtUnitDistance + planet.distanceModulus);
            // The planet's place is VSOP87's at the instant, not the mean elements'.
            const PlanetGeometry place = precisePlanetAt(T).geometry;
            EXPECT_EQ(row.planetRa, place.raDeg);
            EXPECT_EQ(row.planetDec, place.decDeg);
        }
    }
    EXPECT_EQ(rows[0].jd, 2451545);
    // Row 10 is the first satellite of the third instant, two steps of 2 hours after the start.
    // The sum of steps is rounded, so this one check has a tolerance.
    EXPECT_NEAR(rows[10].jd, 2451545 + 4 / 24.0, 1e-9);
}

// Turning the chart by 180 degrees negates x and y. The two runs must agree exactly in depth, east
// and north, but in x and y just to 1e-7.
TEST(EphemerisCommand, SouthUpTurnsXAndYOnly) {
    const CommandRun north = run({"--jd", "2460000.25", "--csv"});
    const CommandRun south = run({"--jd", "2460000.25", "--csv", "--south-up"});
    ASSERT_EQ(north.status, 0);
    ASSERT_EQ(south.status, 0);
    const std::vector<CsvRow> n = parseCsv(north.out);
    const std::vector<CsvRow> s = parseCsv(south.out);
    ASSERT_EQ(n.size(), 5u);
    ASSERT_EQ(s.size(), 5u);
    for (int i = 0; i < satelliteCount; ++i) {
        EXPECT_NEAR(s[i].x, -n[i].x, 1e-7);
        EXPECT_NEAR(s[i].y, -n[i].y, 1e-7);
        // Without this, an x near zero would pass the checks above even if the option did nothing.
        EXPECT_NE(s[i].x, n[i].x);
        EXPECT_EQ(s[i].depth, n[i].depth);
        EXPECT_EQ(s[i].east, n[i].east);  // the sky offsets are never turned
        EXPECT_EQ(s[i].north, n[i].north);
    }
}

TEST(EphemerisCommand, DateAndJulianDayOfTheSameInstantAgree) {
    // 2000 January 1, 12h UT is JD 2451545 and T = 0 exactly, either way.
    const CommandRun a = run({"--date", "2000-01-01T12:00", "--csv", "--count", "2"});
    // The whole texts are compared below, so the second instant checks that both ways of giving
    // the start also step alike.
    const CommandRun b = run({"--jd", "2451545", "--csv", "--count", "2"});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);

    // The seconds count whole: a time read from the binary value of the packed time instead of
    // its digits would lose one, about 1.2e-5 day.
    struct Case {
        const char* date;
        const char* jd;
    };
    // Pairs of a date and the Julian Day of the same instant, written to 12 decimals, far finer
    // than the tolerance below. For example, one second after midnight is 1 / 86400 =
    // 0.000011574074 day.
    const Case cases[] = {
        {"2026-12-22T21:30:45", "2461397.396354166667"},  // 2461396.5 + 77445 / 86400
        {"2000-01-01T00:00:01", "2451544.500011574074"},
        {"1987-06-30T23:59:59", "2446977.499988425926"},
        // A date alone is 0 h UT; a Z changes nothing; the hundredths of a second count.
        {"2026-12-22", "2461396.5"},
        {"2026-12-22T21:30:45Z", "2461397.396354166667"},
        {"2026-12-22T21:30:45.50", "2461397.396359953704"},
    };
    for (const Case& c : cases) {
        // The count is left at its default of one instant, so the negative step adds no row and
        // each run gives five.
        const CommandRun date = run({"--date", c.date, "--csv", "--step-hours", "-5"});
        const CommandRun jd = run({"--jd", c.jd, "--csv", "--step-hours", "-5"});
        ASSERT_EQ(date.status, 0) << date.err;
        ASSERT_EQ(jd.status, 0) << jd.err;
        const std::vector<CsvRow> d = parseCsv(date.out);
        const std::vector<CsvRow> j = parseCsv(jd.out);
        ASSERT_EQ(d.size(), 5u);
        ASSERT_EQ(j.size(), 5u);
        for (int i = 0; i < satelliteCount; ++i) {
            EXPECT_NEAR(d[i].jd, j[i].jd, 1e-8) << c.date;  // under a millisecond
            EXPECT_NEAR(d[i].east, j[i].east, 1e-6) << c.date;
            EXPECT_NEAR(d[i].north, j[i].north, 1e-6) << c.date;
        }
    }
}

// The 30 instants, 7 hours apart, span 29 * 7 = 203 hours, about eight and a half days, long
// enough for the satellites to be seen on all sides of the planet. Five rows for each instant make
// 150.
TEST(EphemerisCommand, SeparationAndPositionAngleFollowFromTheOffsets) {
    const CommandRun r =
        run({"--jd", "2461397.375", "--count", "30", "--step-hours", "7", "--csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<CsvRow> rows = parseCsv(r.out);
    ASSERT_EQ(rows.size(), 150u);
    int quadrants[4] = {0, 0, 0, 0};
    for (const CsvRow& row : rows) {
        // Exact, since east and north read back to the doubles the command held; the angle goes
        // through sine and cosine and gets a tolerance.
        EXPECT_EQ(row.sep, std::hypot(row.east, row.north));
        EXPECT_GE(row.pa, 0);
        EXPECT_LT(row.pa, 360);
        // From north (0) through east (90): the offsets' directions are those of the angle.
        EXPECT_NEAR(row.sep * std::sin(row.pa * std::numbers::pi / 180), row.east, 1e-9);
        EXPECT_NEAR(row.sep * std::cos(row.pa * std::numbers::pi / 180), row.north, 1e-9);
        // An angle from 0 up to 360 gives an index from 0 to 3: 200 / 90 is 2.2, cut to 2. Every
        // quadrant must be reached, or a wrong sign in one of them could go unseen.
        ++quadrants[static_cast<int>(row.pa / 90)];
    }
    for (int q : quadrants)
        EXPECT_GT(q, 0);
    EXPECT_FALSE(rows[0].alt.has_value());
}

TEST(EphemerisCommand, SiteAddsThePlanetsAltitudeAndAzimuth) {
    // PyEphem's Uranus at the equator, 78.5 W (tests/data/tonight-pyephem.csv): 30.669827 deg
    // high at azimuth 65.942942 deg at JD 2461399.46805556.
    const CommandRun r =
        run({"--jd", "2461399.46805556", "--site", "0,-78.5", "--csv", "--count", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<CsvRow> rows = parseCsv(r.out);
    ASSERT_EQ(rows.size(), 10u);
    // The newline in the searched text shows that altitude and azimuth are the last columns.
    EXPECT_NE(r.out.find(",sep_arcsec,pa_deg,alt_deg,az_deg\n"), std::string::npos);
    for (int i = 0; i < satelliteCount; ++i) {
        ASSERT_TRUE(rows[i].alt.has_value());
        EXPECT_NEAR(*rows[i].alt, 30.669827, 0.05);
        EXPECT_NEAR(*rows[i].az, 65.942942, 0.05);
        EXPECT_EQ(*rows[i].alt, *rows[0].alt);  // the planet's, the same for every satellite
    }
    // Row 5 is the first one of the second instant, a default step of one hour after row 0.
    EXPECT_GT(*rows[5].alt, *rows[0].alt);  // rising in the east an hour later
    const CommandRun table = run({"--jd", "2461399.46805556", "--site", "0,-78.5"});
    ASSERT_EQ(table.status, 0) << table.err;
    const std::vector<std::string> lines = splitText(table.out, '\n');
    EXPECT_NE(lines[0].find("Alt"), std::string::npos);
    char expected[40];
    // Two numbers of six places, each after a space, make 14 characters; they are compared with
    // the end of the table's line, so the columns before them don't matter.
    std::snprintf(expected, sizeof expected, " %6.1f %6.1f", *rows[0].alt, *rows[0].az);
    EXPECT_EQ(lines[1].substr(lines[1].size() - std::strlen(expected)), expected);
}

TEST(EphemerisCommand, DateNowIsTheSystemClock) {
    // 2440587.5 is the Julian Day of 1970 January 1, 0h UT, where the system clock starts to
    // count. The clock is read before and after the run, so the command's instant must lie between
    // the two.
    const double before = static_cast<double>(std::time(nullptr)) / 86400 + 2440587.5;
    const CommandRun r = run({"--date", "now", "--csv"});
    const double after = static_cast<double>(std::time(nullptr)) / 86400 + 2440587.5;
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<CsvRow> rows = parseCsv(r.out);
    ASSERT_EQ(rows.size(), 5u);
    // time() counts whole seconds, so a second and a half of slack is given on either side.
    EXPECT_GE(rows[0].jd, before - 1.5 / 86400);
    EXPECT_LE(rows[0].jd, after + 1.5 / 86400);
}

TEST(EphemerisCommand, TableForPeople) {
    const CommandRun r = run({"--date", "2026-12-22T21:00", "--count", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = splitText(r.out, '\n');
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0].substr(0, 4), "Date");
    EXPECT_EQ(lines[1].substr(0, 27), "2026-12-22 21:00:00  Ariel ");
    EXPECT_EQ(lines[5].substr(0, 28), "2026-12-22 21:00:00  Miranda");
    EXPECT_EQ(lines[15].substr(0, 28), "2026-12-22 23:00:00  Miranda");

    // The same numbers as the CSV, to one and two decimals.
    const CommandRun csv = run({"--date", "2026-12-22T21:00", "--count", "3", "--csv"});
    const std::vector<CsvRow> rows = parseCsv(csv.out);
    ASSERT_EQ(rows.size(), 15u);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        char expected[80];
        std::snprintf(expected, sizeof expected, "%9.1f %9.1f  %-6s  %9.2f", rows[k].east,
                      rows[k].north, rows[k].depth < 0 ? "behind" : "front", rows[k].magnitude);
        // The numbers start at column 31, after the time (19 characters), a gap of two and the
        // name. Table line k + 1 belongs to CSV row k because of the header.
        EXPECT_EQ(lines[k + 1].substr(31, std::strlen(expected)), expected) << lines[k + 1];
    }
}

TEST(EphemerisCommand, TimesNameTheSecondTheyFallIn) {
    // The instant to the nearest millisecond, then the second it falls in: 8.6 ms before
    // midnight is still 23:59:59; 86 microseconds before it (a round-off of this era's Julian
    // Days) is midnight of the next day. Negative steps go back.
    const CommandRun early =
        run({"--jd", "2451544.4999999", "--step-hours", "-24", "--count", "2"});
    ASSERT_EQ(early.status, 0) << early.err;
    const std::vector<std::string> lines = splitText(early.out, '\n');
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[1].substr(0, 19), "1999-12-31 23:59:59");
    EXPECT_EQ(lines[6].substr(0, 19), "1999-12-30 23:59:59");
    const CommandRun hair = run({"--jd", "2451544.499999999", "--count", "1"});
    ASSERT_EQ(hair.status, 0) << hair.err;
    EXPECT_EQ(splitText(hair.out, '\n')[1].substr(0, 19), "2000-01-01 00:00:00");
}

TEST(EphemerisCommand, CalendarDatesThatExist) {
    struct Case {
        const char* date;
        // When false, the command must refuse the date with status 2.
        bool exists;
    };
    // Both sides of the change of calendar are tried: October 4 of 1582 is the last Julian day and
    // October 15 the first Gregorian one. 1500 is a leap year because the Julian rule still held,
    // 1900 is not under the Gregorian rule.
    const Case cases[] = {
        {"2000-02-29T00:00", true},   // Gregorian leap year
        {"1900-02-29T00:00", false},  // Gregorian, not leap
        {"1500-02-29T00:00", true},   // Julian leap year
        {"1582-10-04T23:59:59", true},
        {"1582-10-10T12:00", false},  // skipped by the calendar
                                      // reform
        {"1582-10-15T00:00", true},
        {"-0500-03-01T06:00", true},
        {"2026-04-31T00:00", false},
        {"2026-12-22T23:59:59", true},
        {"2026-00-10T00:00", false},
    };
    for (const Case& c : cases) {
        const CommandRun r = run({"--date", c.date});
        EXPECT_EQ(r.status, c.exists ? 0 : 2) << c.date << ": " << r.err;
    }
}

TEST(EphemerisCommand, BadOptionsGiveOneLineAndStatus2) {
    // The start must be given exactly once, by --jd or by --date, so none and both are refused.
    // "nan", "inf" and "1e999" are here because a plain number parser may accept them or return
    // infinity. "Now" differs from the accepted "now" by its capital alone.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--count", "2"},
        {"--jd", "2451545", "--date", "2000-01-01T12:00"},
        {"--jd"},
        {"--jd", "twelve"},
        {"--jd", "nan"},
        {"--jd", "inf"},
        {"--jd", "2451545", "--step-hours", "1h"},
        {"--jd", "2451545", "--step-hours", "1e999"},
        {"--jd", "2451545", "--count", "0"},
        {"--jd", "2451545", "--count", "-3"},
        {"--jd", "2451545", "--count", "2.5"},
        {"--jd", "2451545", "--frobnicate"},
        {"--jd", "2451545", "stray"},
        {"--date", "2026-12-22T21"},
        {"--date", "2026-12-22T21:00ZZ"},
        {"--date", "2026-12-22 21:00"},
        {"--date", "2026-12-22T24:00"},
        {"--date", "2026-12-22T21:60"},
        {"--date", "2026-12-22T21:00:60"},
        {"--date", "22/12/2026"},
        {"--date", "Now"},
        {"--jd", "2451545", "--site", "52"},
        {"--jd", "2451545", "--site", "52,4.5,0,1"},
        {"--jd", "2451545", "--site", "-91,0"},
        {"--jd", "2451545", "--site", "52,east"},
        {"--jd", "2451545", "--site", "52,4.5,20000"},
    };
    expectUsageErrors([](const std::vector<std::string>& args) { return run(args); }, cases,
                      "uranus-finder ephemeris: ");
}

TEST(EphemerisCommand, HelpListsTheOptions) {
    // Help that was asked for is no error: it goes to standard output with status 0.
    const CommandRun r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* option :
         {"--jd", "--date", "--step-hours", "--count", "--south-up", "--csv"}) {
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace uf

namespace uf {
namespace {

// The settings file's precise and local are the defaults of --precise and --local; --no-config
// ignores the file.
TEST(EphemerisCommand, PreciseAndLocalFromTheSettingsFileUnlessNoConfig) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv below, which may make the pointer from getenv invalid.
    const std::string home = saved == nullptr ? "" : saved;
    // mkdtemp writes the folder's real name over the six X's, so the string must be writable.
    std::string folder = "/tmp/uranus-ephemeris-precise-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    // Set before the first run: the folder is still empty, so the plain run can't pick up a
    // settings file of the user's.
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    const std::vector<std::string> args = {"--jd", "2461397.375", "--csv"};
    const CommandRun plain = run(args);
    std::vector<std::string> precise = args;
    precise.push_back("--precise");
    const CommandRun given = run(precise);
    ASSERT_EQ(plain.status, 0) << plain.err;
    // The two outputs must differ, or the comparisons below could not tell which of them the
    // settings file chose.
    ASSERT_NE(plain.out, given.out);

    std::filesystem::create_directories(folder + "/uranus-finder");
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // next run reads it. Each later write replaces the content.
    std::ofstream(folder + "/uranus-finder/config.toml") << "precise = true\n";
    EXPECT_EQ(run(args).out, given.out);
    std::vector<std::string> noConfig = args;
    noConfig.push_back("--no-config");
    EXPECT_EQ(run(noConfig).out, plain.out);
    std::ofstream(folder + "/uranus-finder/config.toml") << "precise = 3\n";
    const CommandRun bad = run(args);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("config.toml:1:"), std::string::npos) << bad.err;
    EXPECT_EQ(run(noConfig).status, 0);
    // And local, the default of --local: the table's times in the zone's (its header says so).
    const std::vector<std::string> table = {"--jd", "2461397.375"};
    std::ofstream(folder + "/uranus-finder/config.toml") << "local = true\n";
    const CommandRun local = run(table);
    std::ofstream(folder + "/uranus-finder/config.toml") << "local = false\n";
    const CommandRun universal = run(table);
    ASSERT_EQ(local.status, 0) << local.err;
    EXPECT_NE(local.out.find("Local"), std::string::npos) << local.out;
    EXPECT_EQ(universal.out.find("Local"), std::string::npos) << universal.out;

    std::filesystem::remove_all(folder);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
}

// --local: the table's dates and times in the zone of TZ; the CSV's Julian Days stay UT.
TEST(EphemerisCommand, LocalTimesFollowTheTimeZone) {
    const char* old = std::getenv("TZ");
    // A copy, because setenv below may overwrite what the pointer shows.
    const std::string saved = old == nullptr ? "" : old;
    // In TZ the number is what is added to local time to get UT, so -1 lies east. tzset makes the
    // C library take up the change.
    setenv("TZ", "CET-1", 1);  // one hour east of UT, no summer time
    tzset();
    const CommandRun table = run({"--date", "2026-12-31T23:30", "--local"});
    const CommandRun csv = run({"--date", "2026-12-31T23:30", "--local", "--csv"});
    const CommandRun csvUt = run({"--date", "2026-12-31T23:30", "--csv"});
    // The zone is put back before the first ASSERT, since a failing ASSERT leaves the test at once
    // and later tests would run in the wrong zone.
    if (old != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out.rfind("Date       Local     Satellite", 0), 0u) << table.out;
    // The date given is UT even with --local: 23:30 plus one hour is 00:30 of the next day, here
    // also of the next year.
    EXPECT_NE(table.out.find("\n2027-01-01 00:30:00  Ariel"), std::string::npos) << table.out;
    EXPECT_EQ(csv.out, csvUt.out);
}

}  // namespace
}  // namespace uf
