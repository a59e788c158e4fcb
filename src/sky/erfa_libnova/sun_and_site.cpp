#include "sky/sun_and_site.h"

#include <erfa.h>
#include <erfam.h>
#include <libnova/solar.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "data/constants.h"
#include "ephemeris/planet_geometry.h"
#include "sky/delta_t.h"
#include "sky/heliocentric.h"
#include "sky/planet_place.h"
#include "sky/planet_track.h"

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

// Given the body's astrometric place (degrees) and an apparent-place context (only read, though
// ERFA takes it by a pointer to non-const); returns the apparent place of date (CIRS right
// ascension and declination, radians).
void apparentOf(const EquatorialPlace& astrometric, eraASTROM& astrom, double& ra, double& dec) {
    eraAtciqz(astrometric.raDeg / degreesPerRadian, astrometric.decDeg / degreesPerRadian, &astrom,
              &ra, &dec);
}

// The apparent place of date (CIRS right ascension and declination, radians) of a body found at
// the Julian Day (UT); returns its distance, AU.
double apparentPlaceOf(const BodyPlace& found, double julianDayUt, double& ra, double& dec) {
    eraASTROM astrom{};
    double equationOfOrigins = 0;
    // TDB differs from TT by under 2 ms, far below what matters here.
    eraApci13(terrestrialJulianDay(julianDayUt), 0, &astrom, &equationOfOrigins);
    apparentOf(found.place, astrom, ra, dec);
    return found.distanceAu;
}

// The apparent place of date (CIRS right ascension and declination, radians) of the body at the
// Julian Day (UT); returns its distance, AU.
double apparentPlace(SkyBody body, double julianDayUt, double& ra, double& dec) {
    return apparentPlaceOf(placeAt(body, julianDayUt), julianDayUt, ra, dec);
}

// The local hour angle (radians) of a CIRS right ascension: the Earth rotation angle (UT1 taken
// as UT) plus the east longitude less the right ascension.
double localHourAngle(double cirsRa, const Site& site, double julianDayUt) {
    return eraAnpm(eraEra00(julianDayUt, 0) + site.longitudeDeg / degreesPerRadian - cirsRa);
}

// Given the apparent place of date (radians) and distance (AU) of a body, a site and a Julian
// Day (UT); returns the body's altitude and azimuth there.
HorizontalPlace horizontalOf(double ra, double dec, double distance, const Site& site,
                             double julianDayUt) {
    double azimuth = 0;
    double altitude = 0;
    eraHd2ae(localHourAngle(ra, site, julianDayUt), dec, site.latitudeDeg / degreesPerRadian,
             &azimuth, &altitude);
    // Seen from the Earth's surface rather than its centre the body stands lower by the parallax
    // in altitude (the Sun's at most 8.8", Uranus's 0.4").
    altitude = altitude - std::asin(parallaxAtUnitDistance / distance * std::cos(altitude));
    return {altitude * degreesPerRadian, azimuth * degreesPerRadian};
}

// Given a CIRS right ascension (radians), a site and a Julian Day (UT); returns the local hour
// angle, degrees, in [-180, 180).
double hourAngleOf(double ra, const Site& site, double julianDayUt) {
    const double degrees = localHourAngle(ra, site, julianDayUt) * degreesPerRadian;
    return degrees >= 180 ? degrees - 360 : degrees;
}

}  // namespace

double terrestrialJulianDay(double julianDayUt) {
    return julianDayUt + ttMinusUtSeconds(julianDayUt) / 86400;
}

HorizontalPlace horizontalPlace(SkyBody body, const Site& site, double julianDayUt) {
    double ra = 0;
    double dec = 0;
    const double distance = apparentPlace(body, julianDayUt, ra, dec);
    return horizontalOf(ra, dec, distance, site, julianDayUt);
}

HorizontalPlace horizontalPlaceOfPlanet(double raDeg, double decDeg, double distanceAu,
                                        const Site& site, double julianDayUt) {
    double ra = 0;
    double dec = 0;
    const double distance = apparentPlaceOf({{raDeg, decDeg}, distanceAu}, julianDayUt, ra, dec);
    return horizontalOf(ra, dec, distance, site, julianDayUt);
}

double hourAngleDeg(SkyBody body, const Site& site, double julianDayUt) {
    double ra = 0;
    double dec = 0;
    apparentPlace(body, julianDayUt, ra, dec);
    return hourAngleOf(ra, site, julianDayUt);
}

namespace {

// ERFA's apparent-place context (eraApci13) made at nodes a day of TT apart and interpolated
// between them by the cubic through the four nodes about the instant. The fastest terms it
// holds, the nutation's of 9 and 14 days (0.03" and 0.23") and the Earth's monthly wobble about
// the barycentre, leave a cubic over one-day nodes by under 0.001"; a night's searches, hundreds
// of instants, take half a dozen nodes instead of a context each.
class ContextTrack {
  public:
    // Given a Julian Day of TT; returns the context, with what eraAtciqz reads of it (the
    // Sun-to-observer direction and distance, the observer's velocity and the bias-precession-
    // nutation matrix) interpolated.
    eraASTROM at(double julianDayTT) {
        const double place = julianDayTT / spacingDays;
        eraASTROM result{};
        if (!(std::fabs(place) < maxNodeIndex)) {
            double equationOfOrigins = 0;
            eraApci13(julianDayTT, 0, &result, &equationOfOrigins);
            return result;
        }
        const double below = std::floor(place);
        const double u = place - below;
        const auto k = static_cast<long long>(below);
        // Lagrange weights of the nodes k - 1, k, k + 1, k + 2.
        const std::array<double, 4> w = {-u * (u - 1) * (u - 2) / 6,
                                         (u + 1) * (u - 1) * (u - 2) / 2,
                                         -(u + 1) * u * (u - 2) / 2, (u + 1) * u * (u - 1) / 6};
        const std::array<const eraASTROM*, 4> at = {&node(k - 1), &node(k), &node(k + 1),
                                                    &node(k + 2)};
        result = *at[1];  // what is not interpolated: that of the node at or before the instant
        const auto sum = [&](auto field) {
            double total = 0;
            for (int m = 0; m < 4; ++m)
                total = total + w[m] * field(*at[m]);
            return total;
        };
        for (int i = 0; i < 3; ++i) {
            result.eb[i] = sum([i](const eraASTROM& a) { return a.eb[i]; });
            result.eh[i] = sum([i](const eraASTROM& a) { return a.eh[i]; });
            result.v[i] = sum([i](const eraASTROM& a) { return a.v[i]; });
            for (int j = 0; j < 3; ++j)
                result.bpn[i][j] = sum([i, j](const eraASTROM& a) { return a.bpn[i][j]; });
        }
        result.em = sum([](const eraASTROM& a) { return a.em; });
        result.bm1 = sum([](const eraASTROM& a) { return a.bm1; });
        return result;
    }

  private:
    static constexpr double spacingDays = 1;
    static constexpr double maxNodeIndex = 1e15;

    struct Node {
        bool filled = false;
        long long index = 0;  // the node lies at index x spacing days
        eraASTROM astrom{};
    };

    const eraASTROM& node(long long index) {
        const long long slots = static_cast<long long>(nodes_.size());
        Node& slot = nodes_[static_cast<std::size_t>(((index % slots) + slots) % slots)];
        if (!slot.filled || slot.index != index) {
            double equationOfOrigins = 0;
            eraApci13(static_cast<double>(index) * spacingDays, 0, &slot.astrom,
                      &equationOfOrigins);
            slot.filled = true;
            slot.index = index;
        }
        return slot.astrom;
    }

    std::array<Node, 8> nodes_{};  // slot index mod 8: the four in use never collide
};

}  // namespace

// The planet track and the apparent-place contexts.
struct SiteSky::Cache {
    std::shared_ptr<PlanetTrack> track;
    ContextTrack contexts;

    // The body's apparent place of date (radians) at the Julian Day (UT); returns its distance.
    double apparentPlace(SkyBody body, double julianDayUt, double& ra, double& dec) {
        const double julianDayTT = terrestrialJulianDay(julianDayUt);
        BodyPlace found;
        if (body == SkyBody::uranus) {
            const PrecisePlanet planet = track->at((julianDayUt - julianDayJ2000) / daysPerCentury);
            found = {{planet.geometry.raDeg, planet.geometry.decDeg}, planet.geometry.distance};
        } else {
            const Vec3 earth = track->earthAt(julianDayTT);
            found = {equatorialPlaceOf({-earth.x, -earth.y, -earth.z}),
                     std::sqrt((earth.x * earth.x + earth.y * earth.y) + earth.z * earth.z)};
        }
        eraASTROM astrom = contexts.at(julianDayTT);
        apparentOf(found.place, astrom, ra, dec);
        return found.distanceAu;
    }
};

SiteSky::SiteSky(const Site& site) : SiteSky(site, std::make_shared<PlanetTrack>()) {}

SiteSky::SiteSky(const Site& site, std::shared_ptr<PlanetTrack> track)
    : site_(site), cache_(std::make_unique<Cache>()) {
    cache_->track = std::move(track);
}

const std::shared_ptr<PlanetTrack>& SiteSky::track() const {
    return cache_->track;
}

SiteSky::~SiteSky() = default;

HorizontalPlace SiteSky::place(SkyBody body, double julianDayUt) {
    double ra = 0;
    double dec = 0;
    const double distance = cache_->apparentPlace(body, julianDayUt, ra, dec);
    return horizontalOf(ra, dec, distance, site_, julianDayUt);
}

double SiteSky::hourAngleDeg(SkyBody body, double julianDayUt) {
    double ra = 0;
    double dec = 0;
    cache_->apparentPlace(body, julianDayUt, ra, dec);
    return hourAngleOf(ra, site_, julianDayUt);
}

double parallacticAngleDeg(double raDeg, double decDeg, const Site& site, double julianDayUt) {
    eraASTROM astrom{};
    double equationOfOrigins = 0;
    eraApci13(terrestrialJulianDay(julianDayUt), 0, &astrom, &equationOfOrigins);
    double ra = 0;
    double dec = 0;
    eraAtciqz(raDeg / degreesPerRadian, decDeg / degreesPerRadian, &astrom, &ra, &dec);
    return eraHd2pa(localHourAngle(ra, site, julianDayUt), dec,
                    site.latitudeDeg / degreesPerRadian) *
           degreesPerRadian;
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
