#pragma once
// Terrestrial Time against Universal Time.

namespace uf {

// Given a Julian Day of Universal Time; returns TT - UT in seconds. From 1960 on: TAI - UTC from
// ERFA's table of leap seconds (eraDat) plus 32.184 s, with UT1 taken as UTC (within 0.9 s); after
// the table's last entry its last value holds. Before 1960: libnova's tabulated Delta T
// (ln_get_dynamical_time_diff).
double ttMinusUtSeconds(double julianDayUT);

}  // namespace uf
