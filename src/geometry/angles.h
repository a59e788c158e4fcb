#pragma once
// The two values of pi and the degree-radian factors made from each.
//
// The chart's theory reads every angle with pi = 3.14159265 (its arguments, frames and polar
// forms, and so its pixels, depend on that value); the sky's computations (the precise reading,
// the star places, the site's horizon) take the double nearest pi, as ERFA and libnova do.
#include <numbers>

namespace uf {

// The chart's pi and what is made of it: every angle of the chart's theory and of its drawing.
inline constexpr double chartPi = 3.14159265;
inline constexpr double twoPi = 2 * chartPi;
inline constexpr double degToRad = chartPi / 180;  // radians per degree, the chart's

// The double nearest pi and its degree-radian factors, for the sky's places and directions.
inline constexpr double skyPi = std::numbers::pi;
inline constexpr double radPerDeg = skyPi / 180;  // radians per degree
inline constexpr double degPerRad = 180 / skyPi;  // degrees per radian

}  // namespace uf
