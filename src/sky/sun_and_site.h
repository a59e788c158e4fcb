#pragma once
// The Sun and Uranus as an observer at a site on the Earth sees them: their places from the
// VSOP87 theory of the planets (libnova, through the precise planet record), carried to the
// apparent place of date and to the site's horizon with the IAU 2006/2000A frames of ERFA.
#include <memory>

#include "sky/planet_track.h"

namespace uf {

// A place on the Earth.
struct Site {
    double latitudeDeg = 0;   // geodetic latitude, degrees, north positive
    double longitudeDeg = 0;  // degrees, east positive
    double heightM = 0;       // height above sea level, metres
};

enum class SkyBody { sun, uranus };

// A direction above the site's horizon, degrees: the altitude as seen from the site (parallax
// included) as it would be without air (no refraction), the azimuth from north through east, in
// [0, 360).
struct HorizontalPlace {
    double altitudeDeg = 0;
    double azimuthDeg = 0;
};

// Given a Julian Day in Universal Time; returns it in Terrestrial Time (ttMinusUtSeconds).
double terrestrialJulianDay(double julianDayUt);

// Given a body, a site and a Julian Day (UT); returns the body's altitude and azimuth there: the
// astrometric place carried to the apparent place of date (aberration, light deflection,
// precession-nutation), turned by the Earth's rotation angle at the site and lowered by the
// parallax of the body for an observer on the Earth's surface.
HorizontalPlace horizontalPlace(SkyBody body, const Site& site, double julianDayUt);

// Given Uranus's astrometric place (right ascension and declination, degrees, mean equator and
// equinox of J2000.0, light time applied) and distance (AU) at a Julian Day (UT), and a site;
// returns its altitude and azimuth there: what horizontalPlace gives for Uranus from the same
// place, for a caller that has the place already.
HorizontalPlace horizontalPlaceOfPlanet(double raDeg, double decDeg, double distanceAu,
                                        const Site& site, double julianDayUt);

// Given a body, a site and a Julian Day (UT); returns its local hour angle of date, degrees, in
// [-180, 180): negative before it crosses the meridian, positive after.
double hourAngleDeg(SkyBody body, const Site& site, double julianDayUt);

// Given a place on the sky (right ascension and declination, degrees, astrometric, mean equator
// and equinox of J2000.0), a site and a Julian Day (UT); returns the parallactic angle there,
// degrees in (-180, 180]: the position angle of the direction toward the zenith, from the pole of
// date through east, negative before the place crosses the meridian and positive after. The place
// is carried to the apparent place of date as horizontalPlace carries a body's; the pole of date
// is the Celestial Intermediate Pole, within 0.005 degrees of the mean pole of date as seen there.
double parallacticAngleDeg(double raDeg, double decDeg, const Site& site, double julianDayUt);

// The Sun and Uranus above one site over a run of instants, for the searches of a night: Earth
// and Uranus from the interpolated planet track (PlanetTrack), and ERFA's apparent-place context
// (eraApci13: precession-nutation, the Earth's position and velocity) made at nodes a day apart
// and interpolated between them. Places and hour angles within 0.07" of
// horizontalPlace and hourAngleDeg for the Sun and 0.01" for Uranus over 1999-2050 (the Earth
// taken from its track moves the Sun most); the Earth's rotation is taken at each instant.
class SiteSky {
  public:
    explicit SiteSky(const Site& site);
    // The same, taking Earth and Uranus from a track shared with other users of it (the
    // satellites' sky of the same night): each node is evaluated once for all of them.
    SiteSky(const Site& site, std::shared_ptr<PlanetTrack> track);
    ~SiteSky();
    SiteSky(const SiteSky&) = delete;
    SiteSky& operator=(const SiteSky&) = delete;

    const Site& site() const { return site_; }

    // Given a body and a Julian Day (UT); returns what horizontalPlace returns for them at the
    // site.
    HorizontalPlace place(SkyBody body, double julianDayUt);

    // Given a body and a Julian Day (UT); returns what hourAngleDeg returns for them at the site.
    double hourAngleDeg(SkyBody body, double julianDayUt);

    // The planet track the places come from.
    const std::shared_ptr<PlanetTrack>& track() const;

  private:
    struct Cache;  // the track and the minute's context
    Site site_;
    std::unique_ptr<Cache> cache_;
};

// Given a Julian Day (UT); returns the angle between the Sun and Uranus on the sky, degrees.
double sunUranusElongationDeg(double julianDayUt);

// Given a Julian Day (UT); returns the Sun's apparent semi-diameter, degrees.
double sunSemiDiameterDeg(double julianDayUt);

// The standard refraction at the horizon, 34 arc minutes, in degrees.
inline constexpr double horizonRefractionDeg = 34.0 / 60;

// Given the height of the eye above the surrounding land or sea, metres; returns the dip of the
// sea horizon below the level, degrees: 1.76' x sqrt(height), terrestrial refraction included
// (the rule of the nautical almanacs). 0 for heights of 0 or below.
double horizonDipDeg(double heightM);

// Given a body, a Julian Day (UT) and how far the site's horizon lies below the level, degrees (0
// for the sea-level horizon of the almanacs, horizonDipDeg for a site above the sea or a plain);
// returns the airless altitude its centre has when it rises or sets there: the standard
// refraction and the dip, and for the Sun its semi-diameter, since its upper limb is what rises
// and sets.
double risingAltitudeDeg(SkyBody body, double julianDayUt, double dipDeg = 0);

// The Moon seen from a site at one instant.
struct MoonSeen {
    HorizontalPlace place;       // airless, from the site (its parallax, height included)
    double semiDiameterDeg = 0;  // as seen from the site
};

// The Moon from ERFA's eraMoon98 (Meeus's series from ELP 2000-82, a few arc seconds; GCRS),
// carried to the intermediate frame of date by a matrix taken once at a given instant: over a
// day the precession and nutation move the Moon's place by less than 0.1".
class MoonSky {
  public:
    // Given the Julian Day (UT) at which the frame is taken (the middle of the night).
    explicit MoonSky(double julianDayUt);

    // Given a site and a Julian Day (UT) within a day of the frame's; returns the Moon's airless
    // altitude and azimuth there (light time included, the site's place on the WGS84 ellipsoid)
    // and its semi-diameter.
    MoonSeen at(const Site& site, double julianDayUt) const;

  private:
    double celestialToIntermediate_[3][3] = {};
};

// Given a Julian Day (UT); returns the illuminated fraction of the Moon's disc, 0 to 1, seen from
// the Earth's centre.
double moonIlluminatedFraction(double julianDayUt);

// Given two directions above a horizon; returns the angle between them on the sky, degrees.
double angleBetweenDeg(const HorizontalPlace& a, const HorizontalPlace& b);

}  // namespace uf
