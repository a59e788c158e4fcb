// VSOP87 through libnova, the ecliptic of J2000.0 to the equator, and the mean pole of date
// through ERFA.
#include "sky/heliocentric.h"

#include <erfa.h>
#include <libnova/earth.h>
#include <libnova/uranus.h>

#include <cmath>

#include "geometry/angles.h"

namespace uf {
namespace {
// IAU 2006 mean obliquity at J2000.0: 84381.406", radians.
constexpr double obliquityJ2000 = 84381.406 / 3600 * radPerDeg;

}  // namespace

Vec3 heliocentricEquatorial(SolarSystemBody body, double julianDayTT) {
    ln_helio_posn p{};
    if (body == SolarSystemBody::earth) {
        ln_get_earth_helio_coords(julianDayTT, &p);
    } else {
        ln_get_uranus_helio_coords(julianDayTT, &p);
    }
    const double l = p.L * radPerDeg;
    const double b = p.B * radPerDeg;
    const double x = p.R * std::cos(b) * std::cos(l);
    const double y = p.R * std::cos(b) * std::sin(l);
    const double z = p.R * std::sin(b);
    static const double ce = std::cos(obliquityJ2000);
    static const double se = std::sin(obliquityJ2000);
    return {x, ce * y - se * z, se * y + ce * z};
}

Vec3 meanPoleOfDate(double julianDayTT) {
    double m[3][3];
    eraPmat06(julianDayTT, 0, m);
    return {m[2][0], m[2][1], m[2][2]};
}

}  // namespace uf
