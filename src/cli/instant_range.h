#pragma once
// The instants the command line accepts: those for which the planet and satellite theory gives
// finite numbers, with a wide margin. The theory's polynomials in time run out of finite numbers
// about 150 000 years from now (near Julian Day 56.7 million, and -61.4 million before); the
// range accepted is the years -99999 to 99999 of the chart's calendar.
namespace uf {

// Julian Day of -99999 January 1, 0h UT (Julian calendar): the first instant accepted.
inline constexpr double firstAcceptedJulianDay = -34803576.5;
// Julian Day of 100000 January 1, 0h UT (Gregorian calendar): the first instant past the range.
inline constexpr double endOfAcceptedJulianDays = 38245309.5;

// True when the Julian Day (UT) lies in the range accepted; false for NaN.
inline bool isAcceptedJulianDay(double julianDay) {
    return julianDay >= firstAcceptedJulianDay && julianDay < endOfAcceptedJulianDays;
}

// The range in words, for --help and error messages.
inline constexpr const char* acceptedRangeText =
    "the years -99999 to 99999 (JD -34803576.5 to 38245309.5)";

}  // namespace uf

namespace uf {

// The instants of a photograph that `identify` takes: after 1900 January 1, 0h UT and before 2100
// January 1, 0h UT, the years of the satellites' precise theory and its planet track.
inline constexpr double firstPhotoJulianDay = 2415020.5;
inline constexpr double endOfPhotoJulianDays = 2488069.5;

// True when the Julian Day (UT) lies strictly between the two; false for NaN.
inline bool isPhotoJulianDay(double julianDay) {
    return julianDay > firstPhotoJulianDay && julianDay < endOfPhotoJulianDays;
}

// The range in words, for error messages.
inline constexpr const char* photoRangeText = "the years 1900 to 2100";

}  // namespace uf
