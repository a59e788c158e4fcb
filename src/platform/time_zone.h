#pragma once
// Whether the system's time zone, as TZ names it, is one the C library can use; the local time
// of an instant with the zone's name.
#include <string>

namespace uf {

// Given the value of TZ (nullptr when unset); returns false when it names a zone that is neither
// a file of the zone database (":Europe/Amsterdam", "Europe/Amsterdam", an absolute path) nor a
// POSIX rule ("CET-1CEST,M3.5.0,M10.5.0/3", "<+0530>-5:30"): the C library then keeps Universal
// Time but calls it by the name's first letters, as if it were a zone.
bool timeZoneUsable(const char* tz);

// Given a Julian Day (UT); returns "YYYY-MM-DD HH:MM:SS ZONE" in the system's time zone: the
// second in which the instant, taken to the nearest millisecond, falls, and the zone's
// abbreviation ("UTC" when TZ names no zone the system has). Empty when the C library cannot
// break the instant down.
std::string localSecondText(double julianDay);

}  // namespace uf
