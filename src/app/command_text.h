#pragma once
// Reading option values and writing numbers, names and instants for the commands that print
// tables (ephemeris, tonight).
#include <optional>
#include <string>

namespace uf {

// Given a decimal text; returns its whole number when the whole text is one that fits.
std::optional<long long> parseWholeNumber(const std::string& text);

// A double in its shortest-safe form: 17 significant digits read back to the same value.
std::string exactText(double value);

// Given a Julian Day; returns "YYYY-MM-DD HH:MM:SS" (or "YYYY-MM-DD HH:MM" when withSeconds is
// false), Universal Time: the second (minute) in which the instant, taken to the nearest
// millisecond, falls, on the chart's calendar.
std::string dateTimeText(double julianDay, bool withSeconds = true);

// Given a Julian Day (UT); returns "YYYY-MM-DD HH:MM:SS" in the system's time zone (TZ): the
// second in which the instant, taken to the nearest millisecond, falls. The UT text with " UT"
// when the zone cannot give it.
std::string localDateTimeText(double julianDay);

}  // namespace uf
