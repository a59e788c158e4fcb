#pragma once
// The Sun and Uranus as an observer at a site on the Earth sees them: their places from the
// VSOP87 theory of the planets (libnova, through the precise planet record), carried to the
// apparent place of date and to the site's horizon with the IAU 2006/2000A frames of ERFA.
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

// Given a body, a site and a Julian Day (UT); returns its local hour angle of date, degrees, in
// [-180, 180): negative before it crosses the meridian, positive after.
double hourAngleDeg(SkyBody body, const Site& site, double julianDayUt);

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
