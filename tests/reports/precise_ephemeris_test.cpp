// `ephemeris --precise` against the independent ephemeris over 1999-2040.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "precise_fixture.h"
#include "reports/ephemeris_command.h"

namespace uf {
namespace {

const char* const satelliteNames[] = {"Ariel", "Umbriel", "Titania", "Oberon", "Miranda"};

// The command's CSV for the arguments given, split into rows of fields.
std::vector<std::vector<std::string>> csvRows(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    const int status = runEphemerisCommand(args);
    std::cout.rdbuf(old);
    EXPECT_EQ(status, 0);
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream f(line);
        std::string field;
        while (std::getline(f, field, ','))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// The command's CSV for the fixture's instants.
std::vector<std::vector<std::string>> commandRows(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--jd",    "2451180.25", "--step-hours", "359.6",
                                     "--count", "1000",       "--csv"};
    args.insert(args.end(), extra.begin(), extra.end());
    return csvRows(args);
}

TEST(PreciseEphemeris, SatellitesAndPlanetWhereTheIndependentEphemerisPutsThem) {
    const auto fixture = test::readPreciseFixture("precise-ephemeris.csv", false);
    ASSERT_EQ(fixture.size(), 1000u);
    const auto rows = commandRows({"--precise"});
    ASSERT_EQ(rows.size(), 5000u);
    std::vector<double> separations[5];
    for (std::size_t k = 0; k < fixture.size(); ++k) {
        for (int i = 0; i < 5; ++i) {
            const std::vector<std::string>& row = rows[k * 5 + i];
            ASSERT_GE(row.size(), 10u);  // the sky columns may follow
            ASSERT_EQ(row[1], satelliteNames[i]);
            EXPECT_NEAR(std::stod(row[0]), fixture[k].julianDay, 1e-5);
            const double east = std::stod(row[5]);
            const double north = std::stod(row[6]);
            separations[i].push_back(
                std::hypot(east - fixture[k].east[i], north - fixture[k].north[i]));
            const double place =
                test::separationArcsec(std::stod(row[8]), std::stod(row[9]), fixture[k].planetRaDeg,
                                       fixture[k].planetDecDeg);
            EXPECT_LE(place, 1.0) << "JD " << row[0];
        }
    }
    for (int i = 0; i < 5; ++i) {
        const test::Spread spread = test::spreadOf(separations[i]);
        EXPECT_LE(spread.median, 0.12) << satelliteNames[i];
        EXPECT_LE(spread.maximum, 0.6) << satelliteNames[i];
    }
}

TEST(PreciseEphemeris, ARunOfInstantsAgreesWithEachInstantAlone) {
    // A run takes Earth and Uranus from the interpolated track and the planet's place above the
    // site from the site's own sky, or from the row's place and ERFA's context of the instant;
    // an instant alone evaluates VSOP87 and ERFA directly. Runs at a minute, an hour, a day, ten
    // days, two weeks, a hundred days and a year, forwards and backwards, across node
    // boundaries, in both readings.
    struct Run {
        const char* start;
        const char* stepHours;
        int count;
        bool precise;
    };
    for (const Run run :
         {Run{"2461397.375", "1", 60, true}, Run{"2461440.1", "-0.0166667", 40, true},
          Run{"2453000.5", "359.6", 40, true}, Run{"2469000.25", "-11", 40, true},
          Run{"2461397.375", "24", 40, true}, Run{"2461397.375", "24", 40, false},
          Run{"2452000.75", "240", 40, true}, Run{"2468000.3", "-240", 40, false},
          Run{"2451600.5", "2400", 40, true}, Run{"2451600.5", "2400", 40, false},
          Run{"2469800.5", "-8766", 40, true}, Run{"2451545", "8766", 40, false}}) {
        std::vector<std::string> common = {"--csv", "--site", "52,4.5,10", "--no-config"};
        if (run.precise)
            common.push_back("--precise");
        std::vector<std::string> args = {"--jd",        run.start, "--step-hours",
                                         run.stepHours, "--count", std::to_string(run.count)};
        args.insert(args.end(), common.begin(), common.end());
        const auto rows = csvRows(args);
        ASSERT_EQ(rows.size(), 5u * run.count);
        for (int k = 0; k < run.count; k += 7) {
            std::vector<std::string> alone = {"--jd", rows[5 * k][0]};
            alone.insert(alone.end(), common.begin(), common.end());
            const auto single = csvRows(alone);
            ASSERT_EQ(single.size(), 5u);
            for (int i = 0; i < 5; ++i) {
                const auto& a = rows[5 * k + i];
                const auto& b = single[i];
                ASSERT_EQ(a.size(), 14u);
                ASSERT_EQ(a[0], b[0]);
                // The satellites' offsets (arc seconds) and the planet's place: the track's
                // 0.005"; the altitude and azimuth (degrees): 0.01".
                EXPECT_NEAR(std::stod(a[5]), std::stod(b[5]), 1e-4) << a[0];
                EXPECT_NEAR(std::stod(a[6]), std::stod(b[6]), 1e-4) << a[0];
                EXPECT_LE(test::separationArcsec(std::stod(a[8]), std::stod(a[9]), std::stod(b[8]),
                                                 std::stod(b[9])),
                          0.005)
                    << a[0];
                EXPECT_NEAR(std::stod(a[12]), std::stod(b[12]), 0.01 / 3600) << a[0];
                EXPECT_NEAR(std::remainder(std::stod(a[13]) - std::stod(b[13]), 360), 0,
                            0.01 / 3600)
                    << a[0];
            }
        }
    }
}

TEST(PreciseEphemeris, DefaultModeStaysTheMeanElementsOneButForThePlanetsPlace) {
    // Without --precise the offsets are those of the chart's own theory: far off the
    // independent ephemeris (a rotation of 2.3 degrees and more), which --precise mends. The
    // planet's place is VSOP87's in both modes (a run of --precise interpolates it between its
    // nodes: within 0.005"), within 1" of the independent ephemeris (the mean elements' is 43' to
    // 60' off).
    const auto fixture = test::readPreciseFixture("precise-ephemeris.csv", false);
    const auto plain = commandRows({});
    const auto precise = commandRows({"--precise"});
    ASSERT_EQ(plain.size(), precise.size());
    std::vector<double> oberon;
    for (std::size_t k = 0; k < fixture.size(); ++k) {
        const std::vector<std::string>& row = plain[k * 5 + 3];
        EXPECT_LE(test::separationArcsec(std::stod(row[8]), std::stod(row[9]),
                                         std::stod(precise[k * 5 + 3][8]),
                                         std::stod(precise[k * 5 + 3][9])),
                  0.005)
            << "JD " << row[0];
        EXPECT_LE(test::separationArcsec(std::stod(row[8]), std::stod(row[9]),
                                         fixture[k].planetRaDeg, fixture[k].planetDecDeg),
                  1.0)
            << "JD " << row[0];
        oberon.push_back(std::hypot(std::stod(row[5]) - fixture[k].east[3],
                                    std::stod(row[6]) - fixture[k].north[3]));
    }
    EXPECT_GT(test::spreadOf(oberon).median, 0.3);
}

}  // namespace
}  // namespace uf
