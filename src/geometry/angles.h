#pragma once
// Pi: the chart's theory uses chartPi; everything else std::numbers::pi.
//
// The chart's theory reads every angle with pi = 3.14159265 (its arguments, frames and polar
// forms, and so its pixels, depend on that value); every other computation (the precise reading,
// the star places, the site's horizon, detection, drawing) takes the double nearest pi, as ERFA
// and libnova do.
#include <numbers>

namespace uf {

// The chart's pi and what is made of it: every angle of the chart's theory and of its drawing.
inline constexpr double chartPi = 3.14159265;
inline constexpr double twoPi = 2 * chartPi;
inline constexpr double degToRad = chartPi / 180;  // radians per degree, the chart's

// The degree-radian factors of std::numbers::pi, for the sky's places and directions.
inline constexpr double radPerDeg = std::numbers::pi / 180;  // radians per degree
inline constexpr double degPerRad = 180 / std::numbers::pi;  // degrees per radian

}  // namespace uf
