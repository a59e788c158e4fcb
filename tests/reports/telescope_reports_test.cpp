// `ephemeris --telescope` and `tonight --telescope`: which satellites the telescope shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "app/command_capture.h"
#include "data/reference_data.h"
#include "ephemeris/planet_geometry.h"
#include "numbers/decimal_conversion.h"
#include "optics/visibility.h"
#include "reports/ephemeris_command.h"
#include "reports/tonight_command.h"

namespace uf {
namespace {

// 2026 December 24, 12h UT.
constexpr std::time_t christmasEveNoon = 1798113600;

// Each row's verdict is worked out again from that row's own fields and must match the word
// printed, so the column can't drift from the numbers beside it.
TEST(TelescopeReports, EphemerisColumnIsTheVerdictOfTheRow) {
    const CommandRun r = captureCommand([] {
        return runEphemerisCommand({"--date", "2026-12-22T21:00", "--count", "12", "--step-hours",
                                    "3", "--csv", "--no-config", "--telescope", "2032,254"});
    });
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = splitText(r.out, '\n');
    // The header and 12 instants of five satellites: 1 + 12 * 5 = 61.
    ASSERT_EQ(lines.size(), 61u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 11), ",visibility");
    const ReferenceData data = loadReferenceData();
    int words[3] = {0, 0, 0};
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string> f = splitText(lines[k], ',');
        // Without --site there are no altitude and azimuth columns, so the verdict is the last
        // field, index 12.
        ASSERT_EQ(f.size(), 13u) << lines[k];
        const double jd = *parseFiniteNumber(f[0]);
        // The planet's geometry is taken in Julian centuries of 36525 days from J2000, at the
        // row's own instant, because the last two arguments below depend on its distance then.
        const PlanetGeometry planet = computePlanetGeometry(data, (jd - 2451545) / 36525);
        const Visibility expected =
            satelliteVisibility(254, 2, *parseFiniteNumber(f[7]),
                                std::hypot(*parseFiniteNumber(f[5]), *parseFiniteNumber(f[6])),
                                -7.19 + planet.distanceModulus, 35.02 / planet.distance);
        EXPECT_EQ(f[12], visibilityWord(expected)) << lines[k];
        // The verdict's enum value is the index, so its values must stay within 0 to 2.
        words[static_cast<int>(expected)] += 1;
    }
    // A 254 mm telescope shows some easily, some hardly, Miranda not.
    EXPECT_GT(words[0], 0);
    EXPECT_GT(words[1], 0);
    // Miranda fails at each of the 12 instants, which gives at least 12; other satellites may add
    // to it.
    EXPECT_GE(words[2], 12);

    const CommandRun table = captureCommand([] {
        return runEphemerisCommand(
            {"--date", "2026-12-22T21:00", "--no-config", "--telescope", "2032,254"});
    });
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("  Seen\n"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("Miranda"), std::string::npos);
    // The verdict ends the row, so the last five characters are two spaces and the word. The row
    // is found by its place, and a line added above it would move the check to another.
    EXPECT_EQ(splitText(table.out, '\n')[5].substr(splitText(table.out, '\n')[5].size() - 5),
              "  not");
}

TEST(TelescopeReports, TonightListsOnlyWhatTheTelescopeShows) {
    const auto tonight = [](std::vector<std::string> args) {
        // The clock is fixed, so the result does not hang on the day the test is run.
        return captureCommand([&] { return runTonightCommand(args, christmasEveNoon); });
    };
    const std::vector<std::string> night = {"--site", "52.1,4.5", "--date", "2026-12-22",
                                            "--no-config"};
    std::vector<std::string> args = night;
    args.insert(args.end(), {"--telescope", "2032,203.2"});
    const CommandRun r = tonight(args);
    ASSERT_EQ(r.status, 0) << r.err;
    // The focal ratio is worked out from the two lengths: 2032 / 203.2 = 10.0.
    EXPECT_NE(r.out.find("Not with this telescope: Umbriel, Miranda (203.2 mm f/10.0"),
              std::string::npos)
        << r.out;
    // The name still stands in the sentence above, so the search is for a line that starts with it
    // and goes on to a date.
    EXPECT_EQ(r.out.find("\nUmbriel    2026"), std::string::npos);
    EXPECT_NE(r.out.find("\nTitania    2026-12-22 21:38"), std::string::npos);
    args.push_back("--csv");
    const CommandRun csv = tonight(args);
    ASSERT_EQ(csv.status, 0) << csv.err;
    // Seven empty fields, jd to magnitude, keep the reason in the note column, index 9.
    EXPECT_NE(csv.out.find("\nnot_visible,Miranda,,,,,,,,\"not with 203.2 mm f/10.0\""),
              std::string::npos)
        << csv.out;
    EXPECT_EQ(csv.out.find("\nbest,Miranda,"), std::string::npos);
    EXPECT_NE(csv.out.find("\"easy\""), std::string::npos);
    // A metre shows every one of them; without --telescope the report is as it was.
    args = night;
    // Starting again from the night's arguments also drops --csv, since the sentence sought is the
    // table's.
    args.insert(args.end(), {"--telescope", "8000,1000"});
    EXPECT_NE(tonight(args).out.find("This telescope shows all five satellites tonight"),
              std::string::npos);
    EXPECT_EQ(tonight(night).out.find("Seen"), std::string::npos);
}

TEST(TelescopeReports, UnknownTelescopeGivesOneLineAndStatus2) {
    const CommandRun r = captureCommand([] {
        return runEphemerisCommand({"--date", "2026-12-22", "--no-config", "--telescope", "C8"});
    });
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--telescope: no telescope 'C8' in the settings file, which has no "
                         "[[telescope]] table"),
              std::string::npos)
        << r.err;
    // Exactly one newline: the message alone, with no usage text after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    const CommandRun bad = captureCommand([] {
        return runTonightCommand({"--site", "52,4", "--no-config", "--telescope", "2032,-1"},
                                 christmasEveNoon);
    });
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("'2032,-1' is not NAME or FL_MM,APERTURE_MM"), std::string::npos)
        << bad.err;
    // Both options are well formed here; only their combination is refused, and before anything
    // reaches standard output.
    const CommandRun nights = captureCommand([] {
        return runTonightCommand(
            {"--site", "52,4", "--no-config", "--telescope", "2032,203", "--nights", "3"},
            christmasEveNoon);
    });
    EXPECT_EQ(nights.status, 2);
    EXPECT_NE(nights.err.find("--telescope goes with a night's report, not with --nights"),
              std::string::npos)
        << nights.err;
    EXPECT_TRUE(nights.out.empty());
}

}  // namespace
}  // namespace uf
