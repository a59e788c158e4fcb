/*
 * Formats a Julian Day as local date and time with a zone label, and judges whether a TZ value can
 * be used. A value passes when unset or empty, when it names a readable zone file, or when it
 * begins like a POSIX rule. That verdict affects only the label; the clock time comes straight
 * from localtime_r.
 */
#include "platform/time_zone.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "time/julian_day.h"

namespace uf {
namespace {

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether text starts with a POSIX zone rule: a name (three letters or more, or "<...>") and
// an offset.
bool isPosixRule(const std::string& text) {
    std::size_t i = 0;
    if (!text.empty() && text[0] == '<') {
        i = text.find('>');
        // Three characters must stand between the brackets: in "<+03>-3" the '>' is at index 4.
        if (i == std::string::npos || i < 4)
            return false;
        ++i;
    } else {
        while (i < text.size() && isLetter(text[i]))
            ++i;
        if (i < 3)
            return false;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Only the offset's first digit is checked; what follows it is not examined.
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

}  // namespace

bool timeZoneUsable(const char* tz) {
    if (tz == nullptr || tz[0] == '\0')
        return true;  // the system's zone, or Universal Time by its own name
    std::string name = tz[0] == ':' ? tz + 1 : tz;
    if (name.empty())
        return true;
    if (name[0] == '/')
        return ::access(name.c_str(), R_OK) == 0;
    const char* folder = std::getenv("TZDIR");
    const std::string base =
        folder != nullptr && folder[0] != '\0' ? folder : "/usr/share/zoneinfo";
    if (name.find("..") == std::string::npos && ::access((base + "/" + name).c_str(), R_OK) == 0)
        return true;
    // After a leading colon only a file counts, so ":EST5" is never tried as a rule.
    return tz[0] != ':' && isPosixRule(name);
}

std::string localSecondText(double julianDay) {
    // Half a millisecond is added before flooring, so a whole second that rounding left at
    // 59.99998 does not show as 59.
    const double seconds = std::floor((julianDay - unixEpochJulianDay) * secondsPerDay + 0.0005);
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15)
        return "";
    const auto when = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (localtime_r(&when, &parts) == nullptr)
        return "";
    char buffer[128];
    if (std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts) == 0)
        return "";
    std::string zone = "UTC";
    char name[64];
    if (timeZoneUsable(std::getenv("TZ")) && std::strftime(name, sizeof name, "%Z", &parts) > 0)
        zone = name;
    return std::string(buffer) + " " + zone;
}

}  // namespace uf
