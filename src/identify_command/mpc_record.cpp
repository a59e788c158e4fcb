/*
 * Lays one observation out as fixed columns: a line of 80 blanks is filled field by field, so what
 * is not written stays blank. Date and angles are first rounded to whole small units and then
 * split, so a carry reaches the larger units.
 */
#include "identify_command/mpc_record.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "time/julian_day.h"

namespace uf {

std::string mpcRecord(const MpcObservation& o) {
    std::string line(80, ' ');
    // Takes 1-based columns and drops what would pass column 80, so the line keeps its length.
    auto put = [&line](std::size_t column, std::string_view text) {
        for (std::size_t k = 0; k < text.size() && column - 1 + k < line.size(); ++k)
            line[column - 1 + k] = text[k];
    };
    char text[40];
    std::snprintf(text, sizeof text, "U%03dS", o.satellite + 1);
    put(1, text);
    put(15, "C");
    // The date: the civil day of the instant and its fraction, to a millionth of a day.
    const double days = std::floor(o.julianDayUtc + 0.5);
    // For JD 2451545.25 days is 2451545 and this is 750000, giving 2000 01 01.750000.
    long long millionths = std::llround((o.julianDayUtc + 0.5 - days) * 1e6);
    double dayNumber = days;
    // A fraction of 0.9999996 rounds to a full million; it becomes .000000 of the next day, before
    // the calendar conversion so that month ends carry too.
    if (millionths >= 1'000'000) {
        millionths -= 1'000'000;
        dayNumber += 1;
    }
    const CalendarInstant date = julianDayToCalendar(dayNumber);
    std::snprintf(text, sizeof text, "%04d %02d %02d.%06lld", static_cast<int>(date.year),
                  static_cast<int>(date.month), static_cast<int>(date.day), millionths);
    put(16, text);
    // Right ascension in thousandths of a second of time, declination in hundredths of a second
    // of arc, each rounded once and then split.
    double ra = std::fmod(o.raDeg, 360.0);
    // fmod keeps the sign, so -10 becomes 350.
    if (ra < 0)
        ra += 360;
    // The remainder turns a value rounded up to 24 hours into 00 00 00.000.
    long long ms = std::llround(ra / 15 * 3600 * 1000) % (24LL * 3600 * 1000);
    std::snprintf(text, sizeof text, "%02lld %02lld %02lld.%03lld", ms / 3'600'000,
                  ms / 60'000 % 60, ms / 1000 % 60, ms % 1000);
    put(33, text);
    const long long cs = std::llround(std::fabs(o.decDeg) * 3600 * 100);
    // The sign comes from the angle itself, since -0.5 has zero whole degrees: "-00 30 00.00".
    std::snprintf(text, sizeof text, "%c%02lld %02lld %02lld.%02lld", o.decDeg < 0 ? '-' : '+',
                  cs / 360'000, cs / 6000 % 60, cs / 100 % 60, cs % 100);
    put(45, text);
    if (std::isfinite(o.magnitude) && o.magnitude > -10 && o.magnitude < 100) {
        std::snprintf(text, sizeof text, "%4.1f %c", o.magnitude, o.band);
        put(66, text);
    }
    put(78, o.observatory.substr(0, 3));
    return line;
}

bool isObservatoryCode(const std::string& code) {
    if (code.size() != 3)
        return false;
    for (const char c : code)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

}  // namespace uf
