#pragma once
// Whether the system's time zone, as TZ names it, is one the C library can use.
namespace uf {

// Given the value of TZ (nullptr when unset); returns false when it names a zone that is neither
// a file of the zone database (":Europe/Amsterdam", "Europe/Amsterdam", an absolute path) nor a
// POSIX rule ("CET-1CEST,M3.5.0,M10.5.0/3", "<+0530>-5:30"): the C library then keeps Universal
// Time but calls it by the name's first letters, as if it were a zone.
bool timeZoneUsable(const char* tz);

}  // namespace uf
