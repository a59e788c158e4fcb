// `ephemeris --precise` against the independent ephemeris over 1999-2040.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "precise_fixture.h"
#include "reports/ephemeris_command.h"

namespace uf {
namespace {

const char* const moonNames[] = {"Ariel", "Umbriel", "Titania", "Oberon", "Miranda"};

// The command's CSV for the fixture's instants, split into rows of fields.
std::vector<std::vector<std::string>> commandRows(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--jd",    "2451180.25", "--step-hours", "359.6",
                                     "--count", "1000",       "--csv"};
    args.insert(args.end(), extra.begin(), extra.end());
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
            ASSERT_EQ(row[1], moonNames[i]);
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
        EXPECT_LE(spread.median, 0.12) << moonNames[i];
        EXPECT_LE(spread.maximum, 0.6) << moonNames[i];
    }
}

TEST(PreciseEphemeris, DefaultModeStaysTheMeanElementsOne) {
    // Without --precise the offsets are those of the chart's own theory: far off the
    // independent ephemeris (a rotation of 2.3 degrees and more), which --precise mends.
    const auto fixture = test::readPreciseFixture("precise-ephemeris.csv", false);
    const auto plain = commandRows({});
    const auto precise = commandRows({"--precise"});
    ASSERT_EQ(plain.size(), precise.size());
    std::vector<double> oberon;
    for (std::size_t k = 0; k < fixture.size(); ++k) {
        const std::vector<std::string>& row = plain[k * 5 + 3];
        oberon.push_back(std::hypot(std::stod(row[5]) - fixture[k].east[3],
                                    std::stod(row[6]) - fixture[k].north[3]));
    }
    EXPECT_GT(test::spreadOf(oberon).median, 0.3);
}

}  // namespace
}  // namespace uf
