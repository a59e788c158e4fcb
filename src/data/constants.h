#pragma once
// The start-up constants of the chart. Several are single-precision values widened to double;
// they are written as float literals converted to double so that the widened value is exact.
#include <cstdint>

namespace uf {

inline constexpr double obliquity = 0.409092809;                    // rad, mean obliquity of J2000
inline constexpr double defaultScale = static_cast<double>(0.18f);  // pixels per chart unit
inline constexpr double uranusSemiDiameter = 35.02;                 // arc seconds at 1 AU
// The outline drawn for the rings: the epsilon ring, the outermost bright one, at 2.0012 equatorial
// radii (semi-major axis 51149 km, French et al., in Uranus, Univ. of Arizona Press, 1991, over
// the equatorial radius 25559 km of the IAU working group), times uranusSemiDiameter.
inline constexpr double ringRadius = 70.0829;  // arc seconds at 1 AU
inline constexpr double polarRatio = 1.0235;   // equatorial over polar radius
inline constexpr std::int16_t ringColour = 15;
// North pole of Uranus in the mean equator and equinox of J2000: 257.43 and -15.10 degrees, the
// values of the IAU Working Group on Cartographic Coordinates and Rotational Elements before
// Voyager 2 (Davies et al., Celest. Mech. 22, 205, 1980); its reports since then give 257.311 and
// -15.175 (Archinal et al., Celest. Mech. Dyn. Astr. 130:22, 2018), 0.14 degrees away.
inline constexpr double poleRA = 4.493073947;    // rad
inline constexpr double poleDec = -0.263515475;  // rad
// The planet's north pole as the satellite theory places it, in the mean equator and equinox of
// B1950: single-precision degrees (in radians, theoryPoleRA and theoryPoleDec of
// ephemeris/satellite_theory.h). The theory's planet equator has its z axis the other way
// (satellite_theory.cpp).
inline constexpr double theoryPoleRADeg = static_cast<double>(256.6067f);
inline constexpr double theoryPoleDecDeg = static_cast<double>(-15.0322f);
// Julian centuries the instant may drift from the last planet computation (about 91.31 days).
inline constexpr double planetRecomputeThreshold = static_cast<double>(0.0025f);
inline constexpr const char* orientationText[2] = {"NORTH IS UP", "SOUTH IS UP"};
// The status line's orientation when the chart is mirrored left to right (a star diagonal).
inline constexpr const char* mirroredOrientationText[2] = {"NORTH UP, MIRROR", "SOUTH UP, MIRROR"};

// The telescope's focal length (mm) where each visit of the eyepiece view starts, unless the
// settings file gives another.
inline constexpr double defaultTelescopeFocalLength = 2032.0;

inline constexpr double julianDayJ2000 = 2451545;
inline constexpr double daysPerCentury = 36525;
inline constexpr double hoursPerCentury = 876600;  // 24 x 36525

}  // namespace uf
