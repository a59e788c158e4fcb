/*
 * Reads whole numbers from option text and writes doubles and instants as text; the local-time
 * form falls back on the UT form when the instant cannot be converted.
 */
#include "app/command_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "time/julian_day.h"

namespace uf {

std::optional<long long> parseWholeNumber(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would refuse a good
    // number. Text such as "12x" or "1e3" stops the reading early and fails the end check.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

std::string exactText(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

std::string dateTimeText(double julianDay, bool withSeconds) {
    // The second (or minute) in which the instant, taken to the nearest millisecond, falls.
    const CivilDayTime split = civilDayTime(julianDay);
    const double dayNumber = split.dayNumber;
    const auto unit = withSeconds ? 1000LL : 60000LL;  // milliseconds
    // Integer division drops what is below the unit: 45296789 ms gives 45296 s (12:34:56), or
    // 45240 s (12:34) in whole minutes. A value that is not finite becomes 0, since converting it
    // to an integer is undefined.
    const long long seconds = std::isfinite(split.milliseconds)
                                  ? static_cast<long long>(split.milliseconds) / unit * unit / 1000
                                  : 0;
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
    constexpr double unixEpochJulianDay = 2440587.5;
    // Half a millisecond is added before the floor so that a whole second which comes out as
    // 99.9999 gives 100, not 99.
    const double seconds = std::floor((julianDay - unixEpochJulianDay) * 86400 + 0.0005);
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
