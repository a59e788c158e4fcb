#pragma once
// Dates and times written on the command line: YYYY-MM-DDTHH:MM[:SS] in Universal Time, on the
// chart's calendar (Julian before 1582 October 15, Gregorian from then on).
#include <ctime>
#include <string>
#include <string_view>

#include "time/julian_day.h"

namespace uf {

// Why a text is not such a date, as the end of a sentence that starts with the text.
enum class DateProblem {
    none,
    wrongForm,    // "is not a date and time of the form YYYY-MM-DDTHH:MM[:SS]"
    noSuchDay,    // the month has no such day
    calendarGap,  // 1582 October 5 to 14, skipped by the change to the Gregorian calendar
    noSuchTime,   // hours past 23, minutes or seconds past 59
};

// The words for a problem, e.g. "names no day of the calendar".
std::string dateProblemText(DateProblem problem);

// Reads YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS (the year 4 to 6 digits, with a minus sign for
// years before year 0). The packed time is the double of the decimal text "HH.MMSS", so that
// its digits are those a user would type in the start dialog. Returns the problem, none when
// `date` was filled.
DateProblem parseUtDateTime(std::string_view text, CalendarDate& date);

// The packed time HR.MISEHU of hours, minutes and seconds, as typed in the start dialog.
double packedFromClock(int hours, int minutes, int seconds);

// Given an instant of the system clock (seconds since 1970-01-01 00:00 UTC); sets `date` to its
// date entry in Universal Time, to the second (a leap second reads as second 59). Returns false
// when the C library cannot break the instant down (a year beyond its range).
bool dateOfSystemClock(std::time_t now, CalendarDate& date);

// Given a Julian Day; returns "YYYY-MM-DD HH:MM:SS" (or "YYYY-MM-DD HH:MM" when withSeconds is
// false), Universal Time: the second (minute) in which the instant, taken to the nearest
// millisecond, falls, on the chart's calendar.
std::string dateTimeText(double julianDay, bool withSeconds = true);

}  // namespace uf
