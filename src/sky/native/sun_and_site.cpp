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

double risingAltitudeDeg(SkyBody body, double julianDayUt, double dipDeg) {
    const double level = -(horizonRefractionDeg + dipDeg);
    return body == SkyBody::sun ? level - sunSemiDiameterDeg(julianDayUt) : level;
}

MoonSky::MoonSky(double julianDayUt) {
    eraC2i06a(terrestrialJulianDay(julianDayUt), 0, celestialToIntermediate_);
}

MoonSeen MoonSky::at(const Site& site, double julianDayUt) const {
    double pv[2][3];
    eraMoon98(terrestrialJulianDay(julianDayUt), 0, pv);
    // The place the light left, 1.3 s before: the Moon moves 0.7" in that time. The Earth's motion
    // about the Sun, which the Moon shares, gives no aberration here.
    const double lightTime = eraPm(pv[0]) / (ERFA_CMPS * 86400 / ERFA_DAU);
    double geocentric[3];
    double moving[3];
    eraSxp(lightTime, pv[1], moving);
    eraPmp(pv[0], moving, geocentric);
    double intermediate[3];
    for (int row = 0; row < 3; ++row) {
        intermediate[row] = celestialToIntermediate_[row][0] * geocentric[0] +
                            celestialToIntermediate_[row][1] * geocentric[1] +
                            celestialToIntermediate_[row][2] * geocentric[2];
    }
    // The site in the same frame: its place on the ellipsoid turned by the Earth rotation angle
    // (UT1 taken as UT, polar motion left out), AU.
    double terrestrial[3];
    eraGd2gc(ERFA_WGS84, site.longitudeDeg / degreesPerRadian, site.latitudeDeg / degreesPerRadian,
             site.heightM, terrestrial);
    const double era = eraEra00(julianDayUt, 0);
    double siteVector[3] = {
        (std::cos(era) * terrestrial[0] - std::sin(era) * terrestrial[1]) / ERFA_DAU,
        (std::sin(era) * terrestrial[0] + std::cos(era) * terrestrial[1]) / ERFA_DAU,
        terrestrial[2] / ERFA_DAU};
    double topocentric[3];
    eraPmp(intermediate, siteVector, topocentric);
    double ra = 0;
    double dec = 0;
    eraC2s(topocentric, &ra, &dec);
    double azimuth = 0;
    double altitude = 0;
    eraHd2ae(localHourAngle(ra, site, julianDayUt), dec, site.latitudeDeg / degreesPerRadian,
             &azimuth, &altitude);
    constexpr double moonRadiusAu = 1737.4 / (ERFA_DAU / 1000);
    return {{altitude * degreesPerRadian, azimuth * degreesPerRadian},
            std::asin(moonRadiusAu / eraPm(topocentric)) * degreesPerRadian};
}

double moonIlluminatedFraction(double julianDayUt) {
    const double tt = terrestrialJulianDay(julianDayUt);
    double pv[2][3];
    eraMoon98(tt, 0, pv);
    const Vec3 earth = heliocentricEquatorial(SolarSystemBody::earth, tt);
    // The phase angle: at the Moon, between the directions to the Sun and to the Earth.
    double toSun[3] = {-earth.x - pv[0][0], -earth.y - pv[0][1], -earth.z - pv[0][2]};
    double toEarth[3] = {-pv[0][0], -pv[0][1], -pv[0][2]};
    const double phaseAngle = eraSepp(toSun, toEarth);
    return (1 + std::cos(phaseAngle)) / 2;
}

double angleBetweenDeg(const HorizontalPlace& a, const HorizontalPlace& b) {
    return eraSeps(a.azimuthDeg / degreesPerRadian, a.altitudeDeg / degreesPerRadian,
                   b.azimuthDeg / degreesPerRadian, b.altitudeDeg / degreesPerRadian) *
           degreesPerRadian;
}

}  // namespace uf
