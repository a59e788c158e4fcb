/*
 * Turns written or system-clock dates into calendar fields with a packed Universal Time, and
 * Julian Days back into text. Written text is matched against one pattern, checked against the
 * calendar and the clock, and only then stored; what the packed time cannot hold travels beside it
 * in secondsPastPacked, which writtenJulianDay adds back. Both text functions cut the time down to
 * a unit instead of rounding it up, and the local one falls back on the UT one. No state is shared
 * apart from the pattern, built once.
 */
#include "time/ut_date_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>

#include "time/julian_day.h"

namespace uf {

namespace {

// Days of a month (1-12) of an astronomical year on the chart's calendar.
int daysInMonth(long long year, int month) {
    static constexpr int plain[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month != 2) {
        return plain[month - 1];
    }
    const bool gregorian = year > 1582;  // no February of 1582 or before is Gregorian
    // The remainder tests also hold for zero and negative years: 0 and -4 are leap years. 1500 is
    // one by the Julian rule, 1900 is not by the Gregorian.
    const bool leap =
        gregorian ? (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) : year % 4 == 0;
    return leap ? 29 : 28;
}

}  // namespace

std::string dateProblemText(DateProblem problem) {
    switch (problem) {
        case DateProblem::none:
            return "is a date";
        case DateProblem::wrongForm:
            return std::string("is not a date of the form ") + writtenDateForms + " or now";
        case DateProblem::noSuchDay:
            return "names no day of the calendar";
        case DateProblem::calendarGap:
            return "names no day: 1582 October 4 (Julian) is followed by October 15 (Gregorian)";
        case DateProblem::noSuchTime:
            return "has no such time of day";
        case DateProblem::tooFine:
            return "gives a fraction of a second of more than 6 digits (to the microsecond)";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "is not a date";
}

double packedFromClock(int hours, int minutes, int seconds) {
    // Going through decimal text gives the double nearest to the typed digits, which a sum of
    // quotients might miss. The two-digit padding keeps each pair in its place: 8 h 3 min 0 s is
    // "8.0300", read as 8.03.
    char packed[48];
    std::snprintf(packed, sizeof packed, "%d.%02d%02d", hours, minutes, seconds);
    return std::strtod(packed, nullptr);
}

bool dateOfSystemClock(std::time_t now, CalendarDate& date) {
    std::tm utc{};
    if (gmtime_r(&now, &utc) == nullptr)
        return false;
    date.month = utc.tm_mon + 1;
    date.day = utc.tm_mday;
    date.year = utc.tm_year + 1900.0;
    date.utPacked = packedFromClock(utc.tm_hour, utc.tm_min, std::min(utc.tm_sec, 59));
    return true;
}

DateProblem readWrittenDate(std::string_view text, std::time_t now, WrittenDate& date) {
    if (text == "now") {
        date.secondsPastPacked = 0;
        return dateOfSystemClock(now, date) ? DateProblem::none : DateProblem::wrongForm;
    }
    return parseUtDateTime(text, date);
}

DateProblem parseUtDateTime(std::string_view text, WrittenDate& date) {
    // The digit limits here keep the conversions below from overflowing or failing. Minutes are
    // required once a T is present, so group 5 is matched whenever group 4 is.
    static const std::regex form(
        R"((-?\d{4,6})-(\d{2})-(\d{2})(?:T(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,40}))?)?)?Z?)");
    const std::string whole(text);
    std::smatch m;
    if (!std::regex_match(whole, m, form)) {
        return DateProblem::wrongForm;
    }
    const long long year = std::stoll(m[1].str());
    const int month = std::stoi(m[2].str());
    const int day = std::stoi(m[3].str());
    const bool dateOnly = !m[4].matched;
    const int hours = dateOnly ? 0 : std::stoi(m[4].str());
    const int minutes = dateOnly ? 0 : std::stoi(m[5].str());
    int seconds = m[6].matched ? std::stoi(m[6].str()) : 0;
    const std::string fraction = m[7].str();
    if (fraction.size() > static_cast<std::size_t>(writtenFractionDigits)) {
        return DateProblem::tooFine;
    }
    // The hundredths of the fraction's digits, "5" being 50 and "125" 12; the microseconds
    // after them, "125" leaving 5000.
    int hundredths = m[7].matched ? std::stoi((fraction + "00").substr(0, 2)) : 0;
    const long pastHundredths =
        fraction.size() > 2 ? std::stol((fraction + "0000").substr(2, 4)) : 0;
    // The month is tested first because daysInMonth uses it as an array index.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
        return DateProblem::noSuchDay;
    }
    // daysInMonth gives October 1582 its usual 31 days, so the skipped ones need this test of
    // their own.
    if (year == 1582 && month == 10 && day > 4 && day < 15) {
        return DateProblem::calendarGap;
    }
    // A leap second ends the day of the UTC calendar: the instant it names is taken as the
    // start of the next minute, whatever its fraction.
    const bool leapSecond = hours == 23 && minutes == 59 && seconds == 60;
    if (hours > 23 || minutes > 59 || (seconds > 59 && !leapSecond)) {
        return DateProblem::noSuchTime;
    }
    if (leapSecond) {
        seconds = 59;
        hundredths = 0;
    }
    // A refused text has returned by now, leaving date untouched. For 23:59:60 the packed time
    // stays 23.5959 and the 1.0 carries the instant to the next midnight.
    date.secondsPastPacked = leapSecond ? 1.0 : static_cast<double>(pastHundredths) * 1e-6;
    date.month = month;
    date.day = day;
    date.year = static_cast<double>(year);
    if (hundredths == 0) {
        date.utPacked = packedFromClock(hours, minutes, seconds);
    } else {
        char packed[48];
        std::snprintf(packed, sizeof packed, "%d.%02d%02d%02d", hours, minutes, seconds,
                      hundredths);
        date.utPacked = std::strtod(packed, nullptr);
    }
    date.dateOnly = dateOnly;
    return DateProblem::none;
}

double writtenJulianDay(const WrittenDate& date) {
    return calendarToJulianDay(date.month, date.day, date.year, date.utPacked).julianDay +
           date.secondsPastPacked / secondsPerDay;
}

std::string dateTimeText(double julianDay, bool withSeconds) {
    // The second (or minute) in which the instant, taken to the nearest millisecond, falls.
    const CivilDayTime split = civilDayTime(julianDay);
    const double dayNumber = split.dayNumber;
    const auto unit = withSeconds ? 1000LL : 60000LL;  // milliseconds
    // A NaN must not reach the integer cast, which would be undefined. Integer division drops the
    // rest of the unit: 45,296,789 ms gives 45,296 s (12:34:56), or 45,240 s (12:34) in minutes.
    const long long seconds = std::isfinite(split.milliseconds)
                                  ? static_cast<long long>(split.milliseconds) / unit * unit / 1000
                                  : 0;
    // The midnight of the split's own day is converted, so the date moves on together with a time
    // that rounded up to 0 h.
    const CalendarInstant date = julianDayToCalendar(dayNumber - 0.5);
    char buffer[80];
    if (withSeconds) {
        std::snprintf(buffer, sizeof buffer, "%04.0f-%02.0f-%02.0f %02lld:%02lld:%02lld", date.year,
                      date.month, date.day, seconds / 3600, seconds / 60 % 60, seconds % 60);
    } else {
        std::snprintf(buffer, sizeof buffer, "%04.0f-%02.0f-%02.0f %02lld:%02lld", date.year,
                      date.month, date.day, seconds / 3600, seconds / 60 % 60);
    }
    return buffer;
}

std::string localDateTimeText(double julianDay) {
    // Adding half a millisecond before the floor lets 59.9996 s count as 60, while 59.9994 s stays
    // in second 59.
    const double seconds = std::floor((julianDay - unixEpochJulianDay) * secondsPerDay + 0.0005);
    // Tested before the cast, since a NaN or an oversized value has no valid integer form.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15) {
        return dateTimeText(julianDay) + " UT";
    }
    const auto when = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (localtime_r(&when, &parts) == nullptr) {
        return dateTimeText(julianDay) + " UT";
    }
    char buffer[80];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts);
    return buffer;
}

}  // namespace uf
