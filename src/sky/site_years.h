#pragma once
// The instants for which the sky at a site is trusted: the years -8000 to 11000. Within them
// the Sun (VSOP87), precession and nutation and TT - UT hold up; beyond them TT - UT, a parabola
// in time, runs to weeks and the precession's polynomials turn the pole too far, so that a
// night at 52 degrees north can have a midnight Sun.
namespace uf {

// Julian Day of -8000 January 1, 0h UT (Julian calendar): the first instant with a site.
inline constexpr double firstSiteJulianDay = -1200942.5;
// Julian Day of 11001 January 1, 0h UT (Gregorian calendar): the first instant past the range.
inline constexpr double endOfSiteJulianDays = 5739092.5;

// True when the Julian Day (UT) lies in the range; false for NaN.
inline bool isSiteJulianDay(double julianDay) {
    return julianDay >= firstSiteJulianDay && julianDay < endOfSiteJulianDays;
}

// The range in words, for --help and error messages.
inline constexpr const char* siteRangeText =
    "the years -8000 to 11000 (JD -1200942.5 to 5739092.5), where the sky at a site is trusted";

}  // namespace uf
