// The MPC optical record of a measured place: its columns read back by a small reader as the
// format's description gives them, the place within 0.05" of the measure, the date to a
// millionth of a day, and the carries of rounding at the ends of a day, an hour and a minute.
#include "identify_command/mpc_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "time/julian_day.h"

namespace uf {
namespace {

// The fields of a record as the format gives their columns (1-based, inclusive).
struct ReadBack {
    std::string designation, note, code, magnitude, band;
    int year = 0, month = 0;
    double day = 0, raDeg = 0, decDeg = 0;
};

std::string columns(const std::string& line, int first, int last) {
    return line.substr(static_cast<std::size_t>(first - 1),
                       static_cast<std::size_t>(last - first + 1));
}

ReadBack readBack(const std::string& line) {
    ReadBack r;
    r.designation = columns(line, 1, 5);
    r.note = columns(line, 15, 15);
    r.year = std::stoi(columns(line, 16, 19));
    r.month = std::stoi(columns(line, 21, 22));
    r.day = std::stod(columns(line, 24, 32));
    r.raDeg = 15 * (std::stod(columns(line, 33, 34)) + std::stod(columns(line, 36, 37)) / 60 +
                    std::stod(columns(line, 39, 44)) / 3600);
    const double dec = std::stod(columns(line, 46, 47)) + std::stod(columns(line, 49, 50)) / 60 +
                       std::stod(columns(line, 52, 56)) / 3600;
    r.decDeg = columns(line, 45, 45) == "-" ? -dec : dec;
    r.magnitude = columns(line, 66, 70);
    r.band = columns(line, 71, 71);
    r.code = columns(line, 78, 80);
    return r;
}

TEST(MpcRecord, ColumnsReadBackToTheMeasuredPlace) {
    const char* designations[] = {"U001S", "U002S", "U003S", "U004S", "U005S"};
    struct Case {
        double julianDay, raDeg, decDeg, magnitude;
    };
    const Case cases[] = {
        {2461397.375 + 30.5 / 86400, 52.123456789, 18.987654321, 13.84},
        {2460000.4999999996, 359.99999999, -0.000001, NAN},  // carries into the next day and 0h
        {2451544.5 + 0.25, 15.0 * (59.9999999 / 3600), 23.999999999, 14.96},  // 60 seconds carry
        {2488069.0, 120.5, -5.5, 9.04},
    };
    for (int k = 0; k < 5; ++k)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(k) + " " + std::to_string(c.julianDay));
            MpcObservation o;
            o.satellite = k;
            o.julianDayUtc = c.julianDay;
            o.raDeg = c.raDeg;
            o.decDeg = c.decDeg;
            o.magnitude = c.magnitude;
            o.observatory = "Z84";
            const std::string line = mpcRecord(o);
            ASSERT_EQ(line.size(), 80u);
            const ReadBack r = readBack(line);
            EXPECT_EQ(r.designation, designations[k]);
            EXPECT_EQ(r.note, "C");
            EXPECT_EQ(r.code, "Z84");
            // The date: its Julian Day within a millionth of a day (half of one, rounded).
            const double back =
                calendarToJulianDay(r.month, std::floor(r.day), r.year, 0).julianDay +
                (r.day - std::floor(r.day));
            EXPECT_NEAR(back, c.julianDay, 0.51e-6);
            double dra = std::remainder(r.raDeg - c.raDeg, 360.0);
            EXPECT_LT(std::fabs(dra) * std::cos(c.decDeg * std::numbers::pi / 180) * 3600, 0.05);
            EXPECT_LT(std::fabs(r.decDeg - c.decDeg) * 3600, 0.05);
            if (std::isfinite(c.magnitude)) {
                EXPECT_NEAR(std::stod(r.magnitude), c.magnitude, 0.051);
                EXPECT_EQ(r.band, "V");
            } else {
                EXPECT_EQ(columns(line, 66, 71), "      ");
            }
            // Every column the record does not use is blank.
            for (int column : {6,  7,  8,  9,  10, 11, 12, 13, 14, 57, 58, 59,
                               60, 61, 62, 63, 64, 65, 72, 73, 74, 75, 76, 77})
                EXPECT_EQ(line[static_cast<std::size_t>(column - 1)], ' ') << column;
        }
}

TEST(MpcRecord, TheCarriesGiveNoSixtiesAndTheCodeIsChecked) {
    MpcObservation o;
    o.julianDayUtc = 2460000.4999999996;
    o.raDeg = 359.99999999;
    o.decDeg = -0.000001;
    o.observatory = "500";
    const std::string line = mpcRecord(o);
    EXPECT_EQ(columns(line, 16, 32), "2023 02 25.000000");
    EXPECT_EQ(columns(line, 33, 44), "00 00 00.000");
    EXPECT_EQ(columns(line, 45, 56), "-00 00 00.00");
    o.raDeg = 15.0 * (59.9999999 / 3600);
    o.decDeg = 23.999999999;
    const std::string carried = mpcRecord(o);
    EXPECT_EQ(columns(carried, 33, 44), "00 01 00.000");
    EXPECT_EQ(columns(carried, 45, 56), "+24 00 00.00");
    for (const char* good : {"500", "Z84", "C51"})
        EXPECT_TRUE(isObservatoryCode(good)) << good;
    for (const char* bad : {"", "50", "5000", "z84", "5 0"})
        EXPECT_FALSE(isObservatoryCode(bad)) << bad;
}

}  // namespace
}  // namespace uf
