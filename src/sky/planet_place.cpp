// The astrometric geocentric vector of Uranus and the precise planet record at one instant.
#include "sky/planet_place.h"

#include <cmath>

#include "data/constants.h"
#include "sky/delta_t.h"
#include "sky/heliocentric.h"
#include "time/julian_day.h"

namespace uf {
namespace {

// Light-time iterations: Uranus moves at most about 7 km/s, so each one shrinks the error of the
// emission instant by a factor of about 40,000; three leave it far below a microsecond.
constexpr int lightTimeIterations = 3;

}  // namespace

double julianDayTTOf(double T) {
    const double julianDayUT = T * daysPerCentury + julianDayJ2000;
    return julianDayUT + ttMinusUtSeconds(julianDayUT) / secondsPerDay;
}

PlanetVectors planetVectorsOf(double julianDayTT, const Vec3& earth,
                              const std::function<Vec3(double)>& uranusAt) {
    PlanetVectors vectors;
    vectors.julianDayTT = julianDayTT;
    double lightDays = 0;
    Vec3 uranus;
    for (int k = 0; k < lightTimeIterations; ++k) {
        uranus = uranusAt(julianDayTT - lightDays);
        const Vec3 g{uranus.x - earth.x, uranus.y - earth.y, uranus.z - earth.z};
        vectors.geocentric = g;
        lightDays = std::sqrt((g.x * g.x + g.y * g.y) + g.z * g.z) * lightDaysPerAu;
    }
    vectors.sunDistance =
        std::sqrt((uranus.x * uranus.x + uranus.y * uranus.y) + uranus.z * uranus.z);
    vectors.poleOfDate = meanPoleOfDate(julianDayTT);
    return vectors;
}

PrecisePlanet precisePlanetAtOfRun(double T) {
    const double julianDayTT = julianDayTTOf(T);
    const Vec3 earth = heliocentricEquatorial(SolarSystemBody::earth, julianDayTT);
    const auto lightDaysTo = [&earth](const Vec3& uranus) {
        const Vec3 g{uranus.x - earth.x, uranus.y - earth.y, uranus.z - earth.z};
        return std::sqrt((g.x * g.x + g.y * g.y) + g.z * g.z) * lightDaysPerAu;
    };
    const Vec3 now = heliocentricEquatorial(SolarSystemBody::uranus, julianDayTT);
    const double first = lightDaysTo(now);
    const Vec3 left = heliocentricEquatorial(SolarSystemBody::uranus, julianDayTT - first);
    const double second = lightDaysTo(left);
    // Uranus at the instant the light now arriving left it, along the chord from `left` to
    // `now` (their times first light days apart) moved by the second light time's change.
    const double along = (first - second) / first;
    const Vec3 uranus{left.x + along * (now.x - left.x), left.y + along * (now.y - left.y),
                      left.z + along * (now.z - left.z)};
    return precisePlanetOf(planetVectorsOf(julianDayTT, earth, [&](double) { return uranus; }));
}

PrecisePlanet precisePlanetAt(double T) {
    const double julianDayTT = julianDayTTOf(T);
    const Vec3 earth = heliocentricEquatorial(SolarSystemBody::earth, julianDayTT);
    return precisePlanetOf(planetVectorsOf(julianDayTT, earth, [](double jd) {
        return heliocentricEquatorial(SolarSystemBody::uranus, jd);
    }));
}

}  // namespace uf
