#include "time/julian_day.h"

#include <gtest/gtest.h>

namespace uf {
namespace {

struct DateCase {
    double month, day, year, utPacked;
    double julianDay;
};

TEST(CalendarToJulianDay, JulianDaysOfDates) {
    const DateCase cases[] = {
        {1, 1, 2000, 12, 2451545},
        {1, 1, 2000, 0, 2451545 - 0.5},
        {10, 15, 1582, 0, 2299161 - 0.5},  // first Gregorian day
        {10, 4, 1582, 0, 2299161 - 1.5},   // the Julian day before it
        {9, 5, 1582, 0, 2299161 - 30.5},   // Julian: 26 days of September and October 1 to 4
        {12, 1, 1582, 0, 2299161 + 46.5},  // Gregorian
        {1, 1, -4712, 12, 0},              // floor of a negative product in the year term
        {3, 1, 2000, 0, 2451604.5},
        {13, 1, 1999, 0, 2451544.5},   // month 13 is the January after
        {12, 32, 1999, 0, 2451544.5},  // day 32 is the next month's first
        {1, 1.5, 2000, 0, 2451545},    // a fractional day
        {1, 1, 2000, 36, 2451546},     // 36 hours move on by a day and a half
        {1, 2, 2000, -12, 2451545},    // a negative time moves back
        {2, 29, 1900, 0, 2415079.5},   // no such day: March 1
        {7, 4, 2000, 1.3, 2451729.5 + 1.5 / 24},
    };
    for (const DateCase& c : cases) {
        EXPECT_EQ(calendarToJulianDay(c.month, c.day, c.year, c.utPacked).julianDay, c.julianDay)
            << c.month << "/" << c.day << "/" << c.year << " " << c.utPacked;
    }
}

TEST(CalendarToJulianDay, CenturiesFromJ2000) {
    EXPECT_EQ(calendarToJulianDay(1, 1, 2000, 12).centuries, 0);
    EXPECT_EQ(calendarToJulianDay(1, 1, 2000, 0).centuries, -0.5 / 36525);
    // The day fraction's quotient is added to the whole days' quotient.
    EXPECT_EQ(calendarToJulianDay(1, 2, 2000, 6).centuries, 0.5 / 36525 + 0.25 / 36525);
}

TEST(CalendarToJulianDay, OneSecondBeforeMidnight) {
    const JulianInstant instant = calendarToJulianDay(12, 31, 1999, 23.5959);
    EXPECT_NEAR(instant.julianDay, 2451545 - 0.5 - 1.0 / 86400, 1e-9);
    EXPECT_LT(instant.julianDay, 2451545 - 0.5);
}

struct CalendarCase {
    double julianDay;
    double month, day, year, utPacked;
    const char* utText;
};

TEST(JulianDayToCalendar, DatesOfJulianDays) {
    const CalendarCase cases[] = {
        {2451545, 1, 1, 2000, 12, " 12"},
        {2451545 - 0.5, 1, 1, 2000, 0, "0"},
        {2299161 - 0.5, 10, 15, 1582, 0, "0"},
        {2299161 - 0.75, 10, 4, 1582, 18, " 18"},  // Julian calendar the quarter day before
        {0, 1, 1, -4712, 12, " 12"},
        {2451545 - 1e-6, 1, 1, 2000, 59.0 / 100 + 11, " 11.59"},  // minutes truncated
        {2451545.25, 1, 1, 2000, 18, " 18"},
        {2451604.5, 3, 1, 2000, 0, "0"},
        {2451604.5 - 1, 2, 29, 2000, 0, "0"},
        {2415079.5 - 1, 2, 28, 1900, 0, "0"},  // 1900 is not a Gregorian leap year
        {2451729.5 + 1.5 / 24, 7, 4, 2000, 0.3 + 1, " 1.3"},
        {2488069.5, 1, 1, 2100, 0, "0"},
    };
    for (const CalendarCase& c : cases) {
        const CalendarInstant date = julianDayToCalendar(c.julianDay);
        EXPECT_EQ(date.month, c.month) << c.julianDay;
        EXPECT_EQ(date.day, c.day) << c.julianDay;
        EXPECT_EQ(date.year, c.year) << c.julianDay;
        EXPECT_EQ(date.utPacked, c.utPacked) << c.julianDay;
        EXPECT_EQ(date.utText, c.utText) << c.julianDay;
    }
}

TEST(JulianDayToCalendar, RoundTripKeepsHoursAndMinutes) {
    // Typed with seconds, it comes back with hours and minutes only.
    const double jd = calendarToJulianDay(6, 21, 2024, 18.3045).julianDay;
    const CalendarInstant date = julianDayToCalendar(jd);
    EXPECT_EQ(date.month, 6);
    EXPECT_EQ(date.day, 21);
    EXPECT_EQ(date.year, 2024);
    EXPECT_EQ(date.utPacked, 30.0 / 100 + 18);
    EXPECT_EQ(date.utText, " 18.3");

    // Every day at midnight comes back as the same date: each day from AD 1100 to 2400, across
    // the calendar change, and every 29th day from 4713 BC to AD 3000.
    auto expectSameDate = [](double jd) {
        const CalendarInstant d = julianDayToCalendar(jd);
        ASSERT_EQ(calendarToJulianDay(d.month, d.day, d.year, 0).julianDay, jd) << jd;
    };
    for (double jd = 2122820.5; jd < 2597641.5; jd += 1)
        expectSameDate(jd);
    for (double jd = -0.5; jd < 2817152.5; jd += 29)
        expectSameDate(jd);
}

}  // namespace
}  // namespace uf
