#include "sky/sun_and_site.h"

#include <erfa.h>
#include <erfam.h>
#include <libnova/angular_separation.h>
#include <libnova/dynamical_time.h>
#include <libnova/solar.h>
#include <libnova/uranus.h>

#include <cmath>

namespace uf {
namespace {

constexpr double degreesPerRadian = ERFA_DR2D;

// The body's astrometric place, libnova's VSOP87 at the Terrestrial Time `julianDayTt`.
RaDecPlace placeAtTt(SkyBody body, double julianDayTt) {
    ln_equ_posn place{};
    if (body == SkyBody::sun) {
        ln_get_solar_equ_coords(julianDayTt, &place);
    } else {
        ln_get_uranus_equ_coords(julianDayTt, &place);
    }
    return {place.ra, place.dec};
}

// The apparent place of date (CIRS right ascension and declination, radians) of the body at the
// Terrestrial Time `julianDayTt`.
void apparentPlace(SkyBody body, double julianDayTt, double& ra, double& dec) {
    const RaDecPlace astrometric = placeAtTt(body, julianDayTt);
    eraASTROM astrom{};
    double equationOfOrigins = 0;
    // TDB differs from TT by under 2 ms, far below what matters here.
    eraApci13(julianDayTt, 0, &astrom, &equationOfOrigins);
    eraAtciqz(astrometric.raDeg / degreesPerRadian, astrometric.decDeg / degreesPerRadian, &astrom,
              &ra, &dec);
}

// The local hour angle (radians) of a CIRS right ascension: the Earth rotation angle (UT1 taken
// as UT) plus the east longitude less the right ascension.
double localHourAngle(double cirsRa, const Site& site, double julianDayUt) {
    return eraAnpm(eraEra00(julianDayUt, 0) + site.longitudeDeg / degreesPerRadian - cirsRa);
}

}  // namespace

double terrestrialJulianDay(double julianDayUt) {
    return julianDayUt + ln_get_dynamical_time_diff(julianDayUt) / 86400;
}

RaDecPlace astrometricPlace(SkyBody body, double julianDayUt) {
    return placeAtTt(body, terrestrialJulianDay(julianDayUt));
}

HorizontalPlace horizontalPlace(SkyBody body, const Site& site, double julianDayUt) {
    double ra = 0;
    double dec = 0;
    apparentPlace(body, terrestrialJulianDay(julianDayUt), ra, dec);
    double azimuth = 0;
    double altitude = 0;
    eraHd2ae(localHourAngle(ra, site, julianDayUt), dec, site.latitudeDeg / degreesPerRadian,
             &azimuth, &altitude);
    return {altitude * degreesPerRadian, azimuth * degreesPerRadian};
}

double hourAngleDeg(SkyBody body, const Site& site, double julianDayUt) {
    double ra = 0;
    double dec = 0;
    apparentPlace(body, terrestrialJulianDay(julianDayUt), ra, dec);
    const double degrees = localHourAngle(ra, site, julianDayUt) * degreesPerRadian;
    return degrees >= 180 ? degrees - 360 : degrees;
}

double sunUranusElongationDeg(double julianDayUt) {
    RaDecPlace sun = astrometricPlace(SkyBody::sun, julianDayUt);
    RaDecPlace uranus = astrometricPlace(SkyBody::uranus, julianDayUt);
    ln_equ_posn a{sun.raDeg, sun.decDeg};
    ln_equ_posn b{uranus.raDeg, uranus.decDeg};
    return ln_get_angular_separation(&a, &b);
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
