#include "sky/satellites_at.h"

#include <cmath>

#include "data/constants.h"
#include "ephemeris/moon_theory.h"
#include "ephemeris/planet_geometry.h"

namespace uf {

SatellitesOnSky satellitesAt(const ReferenceData& data, double julianDayUt) {
    const double T = (julianDayUt - julianDayJ2000) / daysPerCentury;
    const PlanetGeometry planet = computePlanetGeometry(data, T);
    const auto offsets = computeMoonOffsets(data, planet, T, 0);
    SatellitesOnSky result{};
    for (int i = 0; i < moonCount; ++i) {
        // North up, west is +x.
        result[i].eastArcsec = -offsets[i].x * uranusSemiDiameter / planet.distance;
        result[i].northArcsec = offsets[i].y * uranusSemiDiameter / planet.distance;
        result[i].magnitude = data.moons[i].magnitudeAtUnitDistance + planet.distanceModulus;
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
