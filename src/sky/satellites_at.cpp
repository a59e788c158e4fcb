#include "sky/satellites_at.h"

#include <cmath>

#include "data/constants.h"
#include "ephemeris/precise_moons.h"

namespace uf {

SatellitesOnSky SatelliteSky::at(double julianDayUt) {
    PrecisePlanet planet;
    return at(julianDayUt, planet);
}

SatellitesOnSky SatelliteSky::at(double julianDayUt, PrecisePlanet& planet) {
    planet = track_.at((julianDayUt - julianDayJ2000) / daysPerCentury);
    SatellitesOnSky result{};
    for (int i = 0; i < moonCount; ++i) {
        const MoonRecord& moon = data_.moons[i];
        const MoonOnSky sky = moonOnSky(preciseMoonVector(moon, planet.satelliteDays), planet);
        result[i].eastArcsec = sky.offset.east;
        result[i].northArcsec = sky.offset.north;
        result[i].magnitude = moon.magnitudeAtUnitDistance + planet.geometry.distanceModulus;
    }
    return result;
}

double separationArcsec(const SatelliteOnSky& satellite) {
    return std::hypot(satellite.eastArcsec, satellite.northArcsec);
}

double positionAngleDeg(const SatelliteOnSky& satellite) {
    const double degrees =
        std::atan2(satellite.eastArcsec, satellite.northArcsec) * (180 / 3.14159265358979323846);
    return degrees < 0 ? degrees + 360 : degrees;
}

}  // namespace uf
