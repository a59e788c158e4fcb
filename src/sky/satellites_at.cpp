#include "sky/satellites_at.h"

#include <cmath>

#include "data/constants.h"
#include "ephemeris/planet_geometry.h"
#include "ephemeris/precise_moons.h"
#include "geometry/angles.h"

namespace uf {

SatellitesOnSky SatelliteSky::at(double julianDayUt) {
    const PrecisePlanet planet = track_.at((julianDayUt - julianDayJ2000) / daysPerCentury);
    SatellitesOnSky result{};
    for (int i = 0; i < moonCount; ++i) {
        const MoonRecord& moon = data_.moons[i];
        const MoonOnSky sky = moonOnSky(preciseMoonVector(moon, planet.satelliteDays), planet);
        result[i].eastArcsec = sky.offset.east;
        result[i].northArcsec = sky.offset.north;
        result[i].magnitude = satelliteMagnitude(moon, planet.geometry);
    }
    return result;
}

double separationArcsec(const SatelliteOnSky& satellite) {
    return std::hypot(satellite.eastArcsec, satellite.northArcsec);
}

double positionAngleDeg(const SatelliteOnSky& satellite) {
    const double degrees = std::atan2(satellite.eastArcsec, satellite.northArcsec) * degPerRad;
    return degrees < 0 ? degrees + 360 : degrees;
}

}  // namespace uf
