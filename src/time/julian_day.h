#pragma once
// Calendar date with Universal Time <-> Julian Day (Julian calendar before 1582 October 15,
// Gregorian from then on), and T, Julian centuries from JD 2451545.0.
#include <string>

namespace uf {

// The system clock's epoch, 1970-01-01 00:00 UTC, as a Julian Day, and the seconds of a day:
// a clock reading of s seconds is the Julian Day s / secondsPerDay + unixEpochJulianDay.
inline constexpr double unixEpochJulianDay = 2440587.5;
inline constexpr double secondsPerDay = 86400;

struct JulianInstant {
    double julianDay = 0;  // days
    double centuries = 0;  // T, Julian centuries from JD 2451545.0
};

// A calendar date and time as the chart holds, shows and converts it: month, day and
// (astronomical) year, and the Universal Time packed HR.MISEHU (hours, then two digits each of
// minutes, seconds and hundredths), the form the start dialog's entry takes.
struct CalendarDate {
    double month = 0;
    double day = 0;
    double year = 0;
    double utPacked = 0;
};

// The instant of a calendar date (astronomical year) at the packed Universal Time utPacked.
JulianInstant calendarToJulianDay(double month, double day, double year, double utPacked);

// The date of a Julian Day, its time in hours and whole minutes, packed (hoursToPackedTime).
struct CalendarInstant : CalendarDate {
    std::string utText;  // the text of utPacked
};

CalendarInstant julianDayToCalendar(double julianDay);

// A Julian Day split into the number of its civil day, floor(JD + 0.5), and the time from that
// day's midnight to the nearest millisecond, 0 to 86,399,999 (whole numbers as doubles; NaN for
// a NaN or infinite day). Half a millisecond or less before midnight is the next day's 0. Every
// time of day shown is taken from this, then truncated to the minute (or second) it names, so
// that an instant a round-off short of a whole minute names that minute.
struct CivilDayTime {
    double dayNumber = 0;     // floor(JD + 0.5) of the day the time falls in
    double milliseconds = 0;  // from that day's midnight
};
CivilDayTime civilDayTime(double julianDay);

}  // namespace uf
