#pragma once
// Calendar date with Universal Time <-> Julian Day (Julian calendar before 1582 October 15,
// Gregorian from then on), and T, Julian centuries from JD 2451545.0.
#include <string>

namespace uf {

struct JulianInstant {
    double julianDay = 0;  // days
    double centuries = 0;  // T, Julian centuries from JD 2451545.0
};

// The instant of a calendar date (astronomical year) at the packed Universal Time utPacked.
JulianInstant calendarToJulianDay(double month, double day, double year, double utPacked);

struct CalendarInstant {
    double month = 0;
    double day = 0;
    double year = 0;
    double utPacked = 0;  // hours and whole minutes, packed (hoursToPackedTime)
    std::string utText;   // the text of utPacked
};

CalendarInstant julianDayToCalendar(double julianDay);

}  // namespace uf
