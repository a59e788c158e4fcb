// Earth and Uranus on their mean Kepler orbits, the geocentric vector of Uranus, and how the
// planet's pole is turned toward the observer.
#include "ephemeris/planet_geometry.h"

#include <cmath>

#include "data/constants.h"
#include "geometry/angles.h"
#include "geometry/rotations.h"
#include "geometry/vectors.h"

namespace uf {
namespace {

// Light time per astronomical unit, Julian centuries (about 499.0 s).
constexpr double lightCenturiesPerAu = 1.5812229e-07;
// 5 / ln 10: turns a natural logarithm into five common logarithms (magnitudes).
constexpr double magnitudesPerLn = 2.171472409;

}  // namespace

// Given the tables, a planet index and T (Julian centuries from J2000.0); returns the planet's
// heliocentric position in the ecliptic of J2000, in AU.
Vec3 heliocentricPosition(const ReferenceData& data, int planet, double T) {
    double el[6];
    for (int k = 0; k < 6; ++k) {
        el[k] = elementValue(data, planet, k, T);
    }
    const double meanAnomaly = el[meanLongitude] - el[perihelion];
    const double eccentricAnomaly = solveKepler(meanAnomaly, el[eccentricity]);
    const double omega = el[perihelion] - el[ascendingNode];
    return orbitToVector(el[semiMajorAxis], el[eccentricity], eccentricAnomaly, omega,
                         el[ascendingNode], el[inclination]);
}

// Given the tables, a planet index (0 Earth, 1 Uranus), an element index and T in Julian
// centuries from J2000.0; returns the element's cubic polynomial at T by Horner's rule. The
// semi-major axis (AU) and the eccentricity come as evaluated; the angles (degrees in the table)
// come in radians reduced to [0, 2 pi).
double elementValue(const ReferenceData& data, int planet, int element, double T) {
    const auto& c = data.planets[planet].coeff[element];
    double acc = 0;
    for (int k = 3; k >= 1; --k) {
        acc = (c[k] + acc) * T;
    }
    const double value = c[0] + acc;
    if (element < meanLongitude) {
        return value;
    }
    return wrapTwoPi(value * degToRad);
}

// Given the tables and T (Julian centuries from JD 2451545.0, UT based, no light-time
// correction for the planet itself); returns the distance (AU), the light time (centuries), the
// Earth's planetocentric longitude and latitude, the pole's position angle (radians) and the
// distance term (magnitudes) of Uranus.
PlanetGeometry computePlanetGeometry(const ReferenceData& data, double T) {
    const Vec3 earth = heliocentricPosition(data, earthIndex, T);
    const Vec3 uranus = heliocentricPosition(data, uranusIndex, T);
    // The geocentric vector of Uranus in the ecliptic of J2000, then in the mean equator and
    // equinox of J2000.
    const Vec3 ecliptic{uranus.x - earth.x, uranus.y - earth.y, uranus.z - earth.z};
    const Vec3 g = eclipticToEquatorial(ecliptic);

    PlanetGeometry result;
    result.distance = std::sqrt((g.x * g.x + g.y * g.y) + g.z * g.z);
    result.lightTime = result.distance * lightCenturiesPerAu;

    const PoleView view = poleViewOf(g, {0, 0, 1});
    result.subEarthLongitude = view.subEarthLongitude;
    result.subEarthLatitude = view.subEarthLatitude;
    result.poleAngle = view.poleAngle;

    const double sunDistance =
        std::sqrt((uranus.x * uranus.x + uranus.y * uranus.y) + uranus.z * uranus.z);
    result.distanceModulus = distanceModulusOf(sunDistance, result.distance);

    // The place: the planet where it was when the light now arriving left it.
    const Vec3 emitted = heliocentricPosition(data, uranusIndex, T - result.lightTime);
    const EquatorialPlace place = equatorialPlaceOf(
        eclipticToEquatorial({emitted.x - earth.x, emitted.y - earth.y, emitted.z - earth.z}));
    result.raDeg = place.raDeg;
    result.decDeg = place.decDeg;
    return result;
}

// Given the geocentric vector g and the direction of celestial north (same equatorial frame);
// returns the sub-Earth longitude and latitude in the planet frame of poleMatrix and the position
// angle of the planet's pole from the projected north.
PoleView poleViewOf(const Vec3& g, const Vec3& north) {
    PoleView view;
    // The Earth as seen from Uranus, in the planet frame.
    const Mat3 pole = poleMatrix();
    const Vec3 u = mulMatVec(pole, {-g.x, -g.y, -g.z}, false);
    const double horizontal = std::sqrt(u.x * u.x + u.y * u.y);
    if (horizontal == 0) {
        // The Earth on the pole axis (no real date comes there): latitude +-pi/2 by the side of
        // the equator, longitude 0 as toPolar gives it for (0, 0).
        view.subEarthLatitude = u.z < 0 ? -chartPi / 2 : chartPi / 2;
    } else {
        view.subEarthLatitude = std::atan(u.z / horizontal);
    }
    view.subEarthLongitude = toPolar(u.x, u.y).angle;

    // Celestial north carried into the sky frame; its direction from the projected planet pole.
    const Vec3 n = mulMatVec(pole, north, false);
    const Vec3 s = mulMatVec(skyMatrix(view.subEarthLongitude, view.subEarthLatitude), n, false);
    view.poleAngle = toPolar(s.z, s.y).angle;
    return view;
}

// Given an equatorial vector; returns its right ascension and declination in degrees, with the
// full-precision pi (these are outputs for the world, not the chart's arithmetic).
EquatorialPlace equatorialPlaceOf(const Vec3& v) {
    EquatorialPlace place;
    double ra = std::atan2(v.y, v.x) * degPerRad;
    if (ra < 0) {
        ra = ra + 360;
    }
    place.raDeg = ra >= 360 ? 0 : ra;
    place.decDeg = std::atan2(v.z, std::hypot(v.x, v.y)) * degPerRad;
    return place;
}

// Given the distances (AU); returns ln(r x distance) x 5 / ln 10.
double distanceModulusOf(double sunDistance, double distance) {
    return std::log(sunDistance * distance) * magnitudesPerLn;
}

double satelliteMagnitude(const SatelliteRecord& satellite, const PlanetGeometry& planet) {
    return satellite.magnitudeAtUnitDistance + planet.distanceModulus;
}

}  // namespace uf
