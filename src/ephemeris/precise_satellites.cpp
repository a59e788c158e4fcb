// The corrected satellite theory and its projection on the precise planet's sky basis.
#include "ephemeris/precise_satellites.h"

#include <cmath>

#include "data/constants.h"
#include "time/julian_day.h"

namespace uf {

// Given n (rad/day); returns a = (GM / n^2)^(1/3) in km, as the angle it subtends at 1 AU in
// arc seconds.
double keplerOrbitSize(double meanMotion) {
    const double perSecond = meanMotion / secondsPerDay;
    const double kilometres = std::cbrt(uranusGM / (perSecond * perSecond));
    return kilometres / kilometresPerAu * arcsecPerRadian;
}

Vec3 preciseSatelliteVector(const SatelliteRecord& satellite, double t) {
    return satelliteVectorRead(satellite, t,
                               TheoryReading{true, true, keplerOrbitSize(satellite.meanMotion)});
}

// Given v (arc seconds at 1 AU, J2000.0 equator) and the planet record; returns the offsets as
// seen from the Earth's centre: the components across the line of sight over the satellite's own
// distance, and the depth as the component toward the observer.
ProjectedSatellite projectSatellite(const Vec3& v, const PrecisePlanet& planet) {
    const SkyBasis& sky = planet.sky;
    const double beyond = dot(v, sky.toward);  // arc seconds at 1 AU, away from the observer
    const double distance = planet.geometry.distance + beyond / arcsecPerRadian;  // AU
    ProjectedSatellite onSky;
    onSky.offset.east = dot(v, sky.east) / distance;
    onSky.offset.north = dot(v, sky.north) / distance;
    onSky.depth = -beyond / uranusSemiDiameter;
    return onSky;
}

std::array<ChartOffset, satelliteCount> computePreciseSatelliteOffsets(const ReferenceData& data,
                                                                       const PrecisePlanet& planet,
                                                                       std::int16_t southUp) {
    std::array<ChartOffset, satelliteCount> offsets{};
    for (int i = 0; i < satelliteCount; ++i) {
        const ProjectedSatellite onSky = projectSatellite(
            preciseSatelliteVector(data.satellites[i], planet.satelliteDays), planet);
        offsets[i] = chartOffsetOfSky(onSky.offset, planet.geometry.distance, southUp);
        offsets[i].depth = onSky.depth;
    }
    return offsets;
}

}  // namespace uf
