#pragma once
// Dates and times written on the command line: YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS[.fff]], each
// with an optional Z, in Universal Time, or now; on the chart's calendar (Julian before 1582
// October 15, Gregorian from then on).
#include <ctime>
#include <string>
#include <string_view>

#include "time/julian_day.h"

namespace uf {

// A date and time as written (parseUtDateTime): the calendar date and the packed Universal Time
// it names, and whether it was written without a time of day.
struct WrittenDate : CalendarDate {
    bool dateOnly = false;  // written without a time of day: 0 h UT
    // What the packed time leaves out, seconds: the fraction's digits past the hundredths (up to
    // the microsecond), and the leap second of 23:59:60, read as the start of the next minute.
    double secondsPastPacked = 0;
};

// The most digits a written fraction of a second may have: to the microsecond.
inline constexpr int writtenFractionDigits = 6;

// The forms a written date takes, for the messages that refuse one.
inline constexpr const char* writtenDateForms =
    "YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS[.fff]] (UT, each with an optional Z)";

// Why a text is not such a date, as the end of a sentence that starts with the text.
enum class DateProblem {
    none,
    wrongForm,    // "is not a date of the form YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS[.fff]] ..."
    noSuchDay,    // the month has no such day
    calendarGap,  // 1582 October 5 to 14, skipped by the change to the Gregorian calendar
    noSuchTime,   // hours past 23, minutes past 59, seconds past 59 (but 23:59:60)
    tooFine,      // a fraction of more than six digits
};

// The words for a problem, e.g. "names no day of the calendar".
std::string dateProblemText(DateProblem problem);

// Reads YYYY-MM-DD, YYYY-MM-DDTHH:MM, YYYY-MM-DDTHH:MM:SS or YYYY-MM-DDTHH:MM:SS.f (one to six
// digits), each with an optional Z (the year 4 to 6 digits, with a minus sign for years before
// year 0). A date alone is 0 h UT, with dateOnly set. The packed time is the double of the
// decimal text "HH.MMSS" (with the hundredths, "HH.MMSSHU", when they are not zero), so that its
// digits are those a user would type in the start dialog, which keeps a time to the hundredth of
// a second; the fraction's further digits are in secondsPastPacked. A leap second, 23:59:60 with
// any fraction, is the start of the next minute: 23:59:59 and one second past it. Returns the
// problem, none when `date` was filled.
DateProblem parseUtDateTime(std::string_view text, WrittenDate& date);

// The Julian Day (UT) of a written date: its packed time and the seconds past it.
double writtenJulianDay(const WrittenDate& date);

// As parseUtDateTime, and "now": the instant of the system clock `now` (dateOfSystemClock). A
// clock the C library cannot break down reads as the wrong form.
DateProblem readWrittenDate(std::string_view text, std::time_t now, WrittenDate& date);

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

// Given a Julian Day (UT); returns "YYYY-MM-DD HH:MM:SS" in the system's time zone (TZ): the
// second in which the instant, taken to the nearest millisecond, falls. The UT text with " UT"
// when the zone cannot give it.
std::string localDateTimeText(double julianDay);

}  // namespace uf
