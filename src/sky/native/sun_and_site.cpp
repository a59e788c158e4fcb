#include "sky/sun_and_site.h"

#include <erfa.h>
#include <erfam.h>
#include <libnova/solar.h>

#include <cmath>

#include "data/constants.h"
#include "ephemeris/planet_geometry.h"
#include "sky/delta_t.h"
#include "sky/heliocentric.h"
#include "sky/planet_place.h"

namespace uf {
namespace {

constexpr double degreesPerRadian = ERFA_DR2D;

// The Earth's equatorial radius seen from 1 AU, radians (8.794143", IAU 2012 units).
constexpr double parallaxAtUnitDistance = 6378.1366 / 149597870.7;

// The body's astrometric place at the instant and its distance from the Earth.
struct BodyPlace {
    EquatorialPlace place;  // degrees
    double distanceAu = 1;
};

// Uranus as the precise planet record has it, the Sun opposite the Earth's heliocentric position
// (the Sun's own motion over the light time, a hundredth of an arc second, is left out).
BodyPlace placeAt(SkyBody body, double julianDayUt) {
    if (body == SkyBody::uranus) {
        const PrecisePlanet planet =
            precisePlanetAt((julianDayUt - julianDayJ2000) / daysPerCentury);
        return {{planet.geometry.raDeg, planet.geometry.decDeg}, planet.geometry.distance};
    }
    const Vec3 earth =
        heliocentricEquatorial(SolarSystemBody::earth, terrestrialJulianDay(julianDayUt));
    return {equatorialPlaceOf({-earth.x, -earth.y, -earth.z}),
            std::sqrt((earth.x * earth.x + earth.y * earth.y) + earth.z * earth.z)};
}

// The apparent place of date (CIRS right ascension and declination, radians) of the body at the
// Julian Day (UT); returns its distance, AU.
double apparentPlace(SkyBody body, double julianDayUt, double& ra, double& dec) {
    const BodyPlace found = placeAt(body, julianDayUt);
    const EquatorialPlace& astrometric = found.place;
    eraASTROM astrom{};
    double equationOfOrigins = 0;
    // TDB differs from TT by under 2 ms, far below what matters here.
    eraApci13(terrestrialJulianDay(julianDayUt), 0, &astrom, &equationOfOrigins);
    eraAtciqz(astrometric.raDeg / degreesPerRadian, astrometric.decDeg / degreesPerRadian, &astrom,
              &ra, &dec);
    return found.distanceAu;
}

// The local hour angle (radians) of a CIRS right ascension: the Earth rotation angle (UT1 taken
// as UT) plus the east longitude less the right ascension.
double localHourAngle(double cirsRa, const Site& site, double julianDayUt) {
    return eraAnpm(eraEra00(julianDayUt, 0) + site.longitudeDeg / degreesPerRadian - cirsRa);
}

}  // namespace

double terrestrialJulianDay(double julianDayUt) {
    return julianDayUt + ttMinusUtSeconds(julianDayUt) / 86400;
}

HorizontalPlace horizontalPlace(SkyBody body, const Site& site, double julianDayUt) {
    double ra = 0;
    double dec = 0;
    const double distance = apparentPlace(body, julianDayUt, ra, dec);
    double azimuth = 0;
    double altitude = 0;
    eraHd2ae(localHourAngle(ra, site, julianDayUt), dec, site.latitudeDeg / degreesPerRadian,
             &azimuth, &altitude);
    // Seen from the Earth's surface rather than its centre the body stands lower by the parallax
    // in altitude (the Sun's at most 8.8", Uranus's 0.4").
    altitude = altitude - std::asin(parallaxAtUnitDistance / distance * std::cos(altitude));
    return {altitude * degreesPerRadian, azimuth * degreesPerRadian};
}

double hourAngleDeg(SkyBody body, const Site& site, double julianDayUt) {
    double ra = 0;
    double dec = 0;
    apparentPlace(body, julianDayUt, ra, dec);
    const double degrees = localHourAngle(ra, site, julianDayUt) * degreesPerRadian;
    return degrees >= 180 ? degrees - 360 : degrees;
}

double sunUranusElongationDeg(double julianDayUt) {
    const EquatorialPlace sun = placeAt(SkyBody::sun, julianDayUt).place;
    const EquatorialPlace uranus = placeAt(SkyBody::uranus, julianDayUt).place;
    return eraSeps(sun.raDeg / degreesPerRadian, sun.decDeg / degreesPerRadian,
                   uranus.raDeg / degreesPerRadian, uranus.decDeg / degreesPerRadian) *
           degreesPerRadian;
}

double sunSemiDiameterDeg(double julianDayUt) {
    return ln_get_solar_sdiam(terrestrialJulianDay(julianDayUt)) / 3600;
}

double horizonDipDeg(double heightM) {
    return heightM > 0 ? 1.76 * std::sqrt(heightM) / 60 : 0;
}

double risingAltitudeDeg(SkyBody body, const Site& site, double julianDayUt) {
    const double level = -(horizonRefractionDeg + horizonDipDeg(site.heightM));
    return body == SkyBody::sun ? level - sunSemiDiameterDeg(julianDayUt) : level;
}

}  // namespace uf
