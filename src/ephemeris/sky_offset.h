#pragma once
// Offsets on the sky around the planet's true place and the chart offsets they give. The precise
// satellites and anything else drawn on the precise chart (field stars) go through these, so that
// two bodies at the same place on the sky land on the same pixel.
#include <cstdint>

#include "ephemeris/satellite_theory.h"
#include "geometry/vectors.h"

namespace uf {

// Seconds of arc per radian.
inline constexpr double arcsecPerRadian = 206264.80624709636;

// An offset from the planet's centre on the sky.
struct SkyOffset {
    double east = 0;   // arc seconds toward the east
    double north = 0;  // arc seconds toward the mean pole of date
};

// The directions on the sky at the planet's astrometric place: unit vectors in the mean equator
// and equinox of J2000.0, a right-handed set (east = north x toward).
struct SkyBasis {
    Vec3 toward;  // from the Earth's centre toward the planet
    Vec3 east;    // toward the east, perpendicular to `toward`
    Vec3 north;   // toward the mean pole of date, perpendicular to `toward`
};

// Given the unit vector from the Earth toward the planet and the unit vector of the mean pole of
// date (both J2000.0 equatorial); returns the sky basis there.
SkyBasis skyBasisOf(const Vec3& toward, const Vec3& poleOfDate);

// Given the sky basis at the planet and a place on the sky (right ascension and declination in
// degrees, astrometric, mean equator and equinox of J2000.0); returns its offset from the planet's
// centre on the plane tangent to the sky at the planet (gnomonic projection), in arc seconds, north
// toward the mean pole of date. A place 90 degrees or more from the planet gives NaN offsets.
SkyOffset skyOffsetOfPlace(const SkyBasis& sky, double raDeg, double decDeg);

// The same for a direction on the sky given as a vector (J2000.0 equatorial, of any length).
SkyOffset skyOffsetOfDirection(const SkyBasis& sky, const Vec3& direction);

// The other way: given the sky basis and an offset on the tangent plane (arc seconds); returns a
// direction (J2000.0 equatorial, not of unit length) whose gnomonic offset it is, so that
// skyOffsetOfDirection gives the offset back. equatorialPlaceOf (ephemeris/planet_geometry.h)
// turns it into right ascension and declination.
Vec3 directionOfSkyOffset(const SkyBasis& sky, const SkyOffset& offset);

// The offset of `place` from `origin` as an astrometrist writes it, arc seconds: X the difference
// of right ascension times the cosine of the mean of the two declinations, toward the east, Y the
// difference of declination (both places in degrees, in one frame). The difference of right
// ascension is taken the short way round.
SkyOffset raDecOffsetOf(double originRaDeg, double originDecDeg, double raDeg, double decDeg);

// Given an offset on the sky (arc seconds, north toward the mean pole of date), the distance of
// the planet (AU) and southUp (1: south up); returns the chart's offset record: x across and y up
// the chart in planet equatorial radii (35.02 arc seconds at 1 AU), as ChartOffset has them (x
// toward the west and y toward the north when north is up, both turned when south is up), depth 0.
ChartOffset chartOffsetOfSky(const SkyOffset& offset, double distance, std::int16_t southUp);

// The other direction: given a north-up chart offset record (x toward the west, y toward the
// north, planet equatorial radii) and the distance of the planet (AU); returns its offset on the
// sky in arc seconds east and north.
SkyOffset skyOffsetOfChart(const ChartOffset& northUp, double distance);

// An offset's separation from the planet's centre, arc seconds.
double separationArcsec(const SkyOffset& offset);

// An offset's position angle, degrees from north through east, in [0, 360).
double positionAngleDeg(const SkyOffset& offset);

}  // namespace uf
