// The principal terms of the Moon's orbit, enough to place the Earth about the barycentre to a
// few kilometres of its 4,670 km wobble.
#include "sky/lunar_wobble.h"

#include <cmath>

#include "geometry/angles.h"

namespace uf {
namespace {
constexpr double kilometresPerAu = 149597870.7;
// (Earth + Moon) / Moon, from the Earth/Moon mass ratio 81.30057.
constexpr double pairOverMoon = 82.30057;
// IAU 2006 mean obliquity of J2000.0, radians.
constexpr double obliquityJ2000 = 84381.406 / 3600 * radPerDeg;

}  // namespace

Vec3 earthAboutBarycentre(double julianDayTT) {
    const double T = (julianDayTT - 2451545.0) / 36525;
    // Fundamental arguments, degrees: mean longitude, elongation, the Sun's and the Moon's mean
    // anomalies, argument of latitude.
    const double meanLongitude = 218.3164477 + 481267.88123421 * T;
    const double d = (297.8501921 + 445267.1114034 * T) * radPerDeg;
    const double m = (357.5291092 + 35999.0502909 * T) * radPerDeg;
    const double mp = (134.9633964 + 477198.8675055 * T) * radPerDeg;
    const double f = (93.2720950 + 483202.0175233 * T) * radPerDeg;
    // Longitude referred to the equinox of J2000.0 (general precession 5029.0966" a century).
    const double longitude =
        (meanLongitude - 1.396971278 * T + 6.288774 * std::sin(mp) +
         1.274027 * std::sin(2 * d - mp) + 0.658314 * std::sin(2 * d) +
         0.213618 * std::sin(2 * mp) - 0.185116 * std::sin(m) - 0.114332 * std::sin(2 * f)) *
        radPerDeg;
    const double latitude = (5.128122 * std::sin(f) + 0.280602 * std::sin(mp + f) +
                             0.277693 * std::sin(mp - f) + 0.173237 * std::sin(2 * d - f)) *
                            radPerDeg;
    const double kilometres = 385000.56 - 20905.355 * std::cos(mp) -
                              3699.111 * std::cos(2 * d - mp) - 2955.968 * std::cos(2 * d) -
                              569.925 * std::cos(2 * mp);
    const double r = -kilometres / kilometresPerAu / pairOverMoon;
    const double x = r * std::cos(latitude) * std::cos(longitude);
    const double y = r * std::cos(latitude) * std::sin(longitude);
    const double z = r * std::sin(latitude);
    const double ce = std::cos(obliquityJ2000);
    const double se = std::sin(obliquityJ2000);
    return {x, ce * y - se * z, se * y + ce * z};
}

}  // namespace uf
