// The precise planet record from the astrometric geocentric vector of Uranus.
#include "ephemeris/precise_planet.h"

#include <cmath>

#include "data/constants.h"

namespace uf {
namespace {

// Julian Day of the satellite theory's epoch, t = 0.
constexpr double theoryEpochJulianDay = 2444239.5;

}  // namespace

// Given the vectors of one instant; returns the record. The pole angle is reckoned from the mean
// pole of date, the north of the sky basis, so that the disc, the ring and the satellites share
// one north.
PrecisePlanet precisePlanetOf(const PlanetVectors& vectors) {
    const Vec3& g = vectors.geocentric;
    PrecisePlanet planet;
    PlanetGeometry& geometry = planet.geometry;
    geometry.distance = std::sqrt((g.x * g.x + g.y * g.y) + g.z * g.z);
    const double lightDays = geometry.distance * lightDaysPerAu;
    geometry.lightTime = lightDays / daysPerCentury;
    const PoleView view = poleViewOf(g, vectors.poleOfDate);
    geometry.subEarthLongitude = view.subEarthLongitude;
    geometry.subEarthLatitude = view.subEarthLatitude;
    geometry.poleAngle = view.poleAngle;
    geometry.distanceModulus = distanceModulusOf(vectors.sunDistance, geometry.distance);
    const EquatorialPlace place = equatorialPlaceOf(g);
    geometry.raDeg = place.raDeg;
    geometry.decDeg = place.decDeg;

    const Vec3 toward{g.x / geometry.distance, g.y / geometry.distance, g.z / geometry.distance};
    planet.sky = skyBasisOf(toward, vectors.poleOfDate);
    planet.julianDayTT = vectors.julianDayTT;
    planet.satelliteDays = (vectors.julianDayTT - lightDays) - theoryEpochJulianDay;
    return planet;
}

}  // namespace uf
