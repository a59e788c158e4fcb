#include "time/julian_day.h"

#include <cmath>

#include "data/constants.h"
#include "time/packed_time.h"

namespace uf {
namespace {

// The calendar to Julian Day and back is the algorithm of J. Meeus, Astronomical Algorithms
// (Willmann-Bell, 2nd ed. 1998), chapter 7, in the form with the origin 1720994.5 of his
// Astronomical Formulae for Calculators (1979): Julian calendar before 1582 October 15,
// Gregorian from then on. The Explanatory Supplement to the Astronomical Almanac (1992), 12.92,
// gives the integer form of the same conversion that ERFA's eraCal2jd and eraJd2cal follow.

// Days per month of the March-based year, 30.6001 in single precision (30.600099563598633).
constexpr double monthFactor = static_cast<double>(30.6001f);
// Year offset of the day-to-date direction, 122.1 in single precision (122.0999984741211).
constexpr double yearOffset = static_cast<double>(122.1f);
constexpr double daysPerYear = 365.25;               // Julian year
constexpr double dateFormulaOrigin = 1720994.5;      // JD of the zero point of the date formula
constexpr double firstGregorianDayNumber = 2299161;  // floor(JD + 0.5) of 1582 October 15
constexpr double gregorianCycleOrigin = 1867216.25;  // origin of the century count, days
constexpr double daysPerGregorianCentury = 36524.25;
constexpr double dayOffset = 1524;
constexpr double millisecondsPerDay = 86400000;
constexpr double millisecondsPerHour = 3600000;
constexpr double millisecondsPerMinute = 60000;

// True from 1582 October 15 on, the first day of the Gregorian calendar; month, day and year as
// typed.
bool isGregorianDate(double month, double day, double year) {
    if (year < 1582)
        return false;
    if (year == 1582 && month < 10)
        return false;
    if (year == 1582 && month == 10 && day < 15)
        return false;
    return true;
}

}  // namespace

// Given a calendar date (month, day with any fraction, astronomical year) and a packed Universal
// Time, returns the Julian Day (days) and T (Julian centuries from JD 2451545.0). Nothing is
// limited to a range: a month of 13 or a day of 32 runs through the same formulas.
JulianInstant calendarToJulianDay(double month, double day, double year, double utPacked) {
    const double dayFraction = packedTimeToHours(utPacked) / 24;
    double y = year;
    double m = month;
    if (month < 3) {
        y = year - 1;
        m = month + 12;
    }
    const double centuryCount = std::floor(y / 100);
    double gregorianCorrection = 2 - centuryCount + std::floor(centuryCount / 4);
    if (!isGregorianDate(month, day, year))
        gregorianCorrection = 0;

    // The five terms in this order; the month term is the product plus the factor, then floored.
    const double dayStart = std::floor(daysPerYear * y) +
                            std::floor(monthFactor * m + monthFactor) + day + dateFormulaOrigin +
                            gregorianCorrection;
    JulianInstant instant;
    // Two quotients added, so that the small day fraction keeps its precision.
    instant.centuries = (dayStart - julianDayJ2000) / daysPerCentury + dayFraction / daysPerCentury;
    instant.julianDay = dayStart + dayFraction;
    return instant;
}

CivilDayTime civilDayTime(double julianDay) {
    const double j = julianDay + 0.5;
    CivilDayTime split;
    split.dayNumber = std::floor(j);
    split.milliseconds = std::round((j - split.dayNumber) * millisecondsPerDay);
    if (split.milliseconds >= millisecondsPerDay) {
        split.dayNumber = split.dayNumber + 1;
        split.milliseconds = split.milliseconds - millisecondsPerDay;
    }
    return split;
}

// Given a Julian Day (days), returns the calendar date (whole day, astronomical year) with the
// Universal Time in hours and whole minutes, packed, and its text: the minute in which the
// instant, taken to the nearest millisecond, falls.
CalendarInstant julianDayToCalendar(double julianDay) {
    // The time of day to the nearest millisecond (a Julian Day of this era resolves about 40
    // microseconds); the minutes below are still truncated.
    const CivilDayTime split = civilDayTime(julianDay);
    const double dayNumber = split.dayNumber;  // Z
    const double milliseconds = split.milliseconds;
    double a = dayNumber;
    if (dayNumber >= firstGregorianDayNumber) {
        const double alpha =
            std::floor((dayNumber - gregorianCycleOrigin) / daysPerGregorianCentury);
        a = dayNumber + 1 + (alpha - std::floor(alpha / 4));
    }
    const double b = a + dayOffset;
    const double c = std::floor((b - yearOffset) / daysPerYear);
    const double d = std::floor(daysPerYear * c);
    const double e = std::floor((b - d) / monthFactor);

    CalendarInstant date;
    date.day = (b - d) - std::floor(monthFactor * e);
    const double wholeHours = std::floor(milliseconds / millisecondsPerHour);
    const double minutes =
        std::floor((milliseconds - wholeHours * millisecondsPerHour) / millisecondsPerMinute);
    const PackedTime time =
        milliseconds == 0 ? hoursToPackedTime(0) : packWholeMinutes(wholeHours, minutes);
    date.utPacked = time.value;
    date.utText = time.text;
    // The month first: the year depends on it.
    date.month = e > 13.5 ? e - 13 : e - 1;
    date.year = date.month < 2.5 ? c - 4715 : c - 4716;
    return date;
}

}  // namespace uf
