#include "time/packed_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace uf {
namespace {

struct HoursCase {
    double packed;
    double hours;
};

TEST(PackedTimeToHours, ReadsHoursMinutesSecondsHundredths) {
    const HoursCase cases[] = {
        {12.3045, 12 + 30.0 / 60 + 45.0 / 3600},  // exactly 45 seconds, not 44.99...
        {1.3, 1.5},
        {1.03, 1.05},
        {0.5, 5.0 / 6},  // " .5": no zero before the point
        {12, 12},
        {0, 0},
        {-0.0, 0},
        {-1.3, -1.5},
        {1.75, 2.25},  // 75 minutes taken unchanged
        {23.5959, 24 - 1.0 / 3600},
        // Seven decimals: the pairs 45, 30, 12, and a 5 that is ignored.
        {9.4530125, (30.0 / 60 + 45 + 12.0 / 6000) / 60 + 9},
        {0.0001, 1.0 / 3600},
        {100.1, 100 + 10.0 / 60},  // hours are not limited to 23
    };
    for (const HoursCase& c : cases)
        EXPECT_EQ(packedTimeToHours(c.packed), c.hours) << c.packed;
}

// Typed times whose stored double shows an error in the sixteenth digit of numberText
// (" 8.029999999999999", " 7.000000000000001D-02", " .6899999999999999") still read as typed.
TEST(PackedTimeToHours, ReadsTheTypedDigitsNotTheStoredError) {
    const HoursCase cases[] = {
        {8.03, 8 + 3.0 / 60},
        {9.5959, (59.0 / 60 + 59) / 60 + 9},
        {8.000008, (0.0 / 60 + 0 + 8.0 / 6000) / 60 + 8},
        {0.07, 7.0 / 60},
        {0.0082, (82.0 / 60 + 0) / 60},  // 82 seconds taken unchanged
        {0.56, 56.0 / 60},
        {-8.03, -(8 + 3.0 / 60)},
    };
    for (const HoursCase& c : cases)
        EXPECT_EQ(packedTimeToHours(c.packed), c.hours) << c.packed;
}

TEST(PackedTimeToHours, EveryTypedMinuteAndSecondOfTheDay) {
    for (int h = 0; h < 24; ++h) {
        for (int m = 0; m < 60; ++m) {
            for (int s = 0; s < 60; s += 7) {
                const double packed = h + (m * 100 + s) / 10000.0;
                const double expected = (s / 60.0 + m) / 60 + h;
                ASSERT_EQ(packedTimeToHours(packed), expected) << h << ":" << m << ":" << s;
            }
        }
    }
}

TEST(PackedTimeToHours, NonFiniteValuesPassThrough) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(packedTimeToHours(inf), inf);
    EXPECT_EQ(packedTimeToHours(-inf), -inf);
    EXPECT_TRUE(std::isnan(packedTimeToHours(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(packedTimeToHours(1e300), 1e300);
}

struct PackedCase {
    double hours;
    double value;
    const char* text;
};

TEST(HoursToPackedTime, HoursAndTruncatedMinutes) {
    const PackedCase cases[] = {
        {1.52, 1.31, " 1.31"},  // 31.2 minutes truncated to 31
        {0.75, 0.45, " .45"},
        {13, 13, " 13"},
        {0, 0, "0"},
        {24 - 1e-6, 59.0 / 100 + 23, " 23.59"},  // nothing rounds up into the next hour
        {13 - 1e-9, 59.0 / 100 + 12, " 12.59"},
        {18.5125, 30.0 / 100 + 18, " 18.3"},
        // The text is written from the digits: the stored value's error (0.07 is
        // 0.07000000000000000666) does not show as numberText's sixteenth digit.
        {0.125, 0.07, " .07"},
        {8.05, 3.0 / 100 + 8, " 8.03"},
        {10.0 / 60, 0.1, " .1"},
        {0.5 / 60, 0, " 0"},  // within the first minute but not 0: numberText(0) as before
    };
    for (const PackedCase& c : cases) {
        const PackedTime packed = hoursToPackedTime(c.hours);
        EXPECT_EQ(packed.value, c.value) << c.hours;
        EXPECT_EQ(packed.text, c.text) << c.hours;
    }
}

}  // namespace
}  // namespace uf
