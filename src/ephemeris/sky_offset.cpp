// The tangent plane at the planet's place: its basis, the projection of a place on the sky onto
// it, and the turn from east and north to the chart's across and up.
#include "ephemeris/sky_offset.h"

#include <cmath>
#include <limits>

#include "data/constants.h"
#include "geometry/angles.h"

namespace uf {
namespace {

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 unit(const Vec3& v) {
    const double length = std::sqrt(dot(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

// Given the direction toward the planet and the mean pole of date (unit vectors, J2000.0
// equatorial); returns east as the pole crossed with the direction, made unit, and north as the
// direction crossed with east, so that north is the pole's part across the line of sight.
SkyBasis skyBasisOf(const Vec3& toward, const Vec3& poleOfDate) {
    SkyBasis basis;
    basis.toward = toward;
    basis.east = unit(cross(poleOfDate, toward));
    basis.north = cross(toward, basis.east);
    return basis;
}

// Given the sky basis and a J2000.0 place in degrees; returns the gnomonic offsets in arc seconds.
SkyOffset skyOffsetOfPlace(const SkyBasis& sky, double raDeg, double decDeg) {
    const double ra = raDeg * radPerDeg;
    const double dec = decDeg * radPerDeg;
    return skyOffsetOfDirection(
        sky, Vec3{std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)});
}

// Given the sky basis and a direction vector; returns the gnomonic offsets in arc seconds.
SkyOffset skyOffsetOfDirection(const SkyBasis& sky, const Vec3& s) {
    const double along = dot(s, sky.toward);
    if (!(along > 0)) {
        // A quarter of the sky or more away: no point of the tangent plane.
        const double none = std::numeric_limits<double>::quiet_NaN();
        return {none, none};
    }
    return {dot(s, sky.east) / along * arcsecPerRadian,
            dot(s, sky.north) / along * arcsecPerRadian};
}

// Given the sky basis and an offset in arc seconds; returns toward + east x e + north x n, e and n
// in radians: its projection onto the tangent plane is the offset itself.
Vec3 directionOfSkyOffset(const SkyBasis& sky, const SkyOffset& offset) {
    const double e = offset.east / arcsecPerRadian, n = offset.north / arcsecPerRadian;
    return Vec3{sky.toward.x + e * sky.east.x + n * sky.north.x,
                sky.toward.y + e * sky.east.y + n * sky.north.y,
                sky.toward.z + e * sky.east.z + n * sky.north.z};
}

SkyOffset raDecOffsetOf(double originRaDeg, double originDecDeg, double raDeg, double decDeg) {
    double ra = raDeg - originRaDeg;
    ra -= 360 * std::round(ra / 360);
    const double meanDec = 0.5 * (decDeg + originDecDeg);
    return {ra * std::cos(meanDec * radPerDeg) * 3600, (decDeg - originDecDeg) * 3600};
}

// Given the offset (arc seconds), the distance (AU) and southUp; returns x = -east and y = north
// in chart units at the planet's distance over the planet's radius, both negated for south up.
ChartOffset chartOffsetOfSky(const SkyOffset& offset, double distance, std::int16_t southUp) {
    const double turn = southUp == 1 ? -1 : 1;
    ChartOffset chart;
    chart.x = turn * -offset.east * distance / uranusSemiDiameter;
    chart.y = turn * offset.north * distance / uranusSemiDiameter;
    return chart;
}

SkyOffset skyOffsetOfChart(const ChartOffset& northUp, double distance) {
    // On the sky, never turned: west is +x when north is up.
    return {-northUp.x * uranusSemiDiameter / distance, northUp.y * uranusSemiDiameter / distance};
}

double separationArcsec(const SkyOffset& offset) {
    return std::hypot(offset.east, offset.north);
}

double positionAngleDeg(const SkyOffset& offset) {
    const double degrees = std::atan2(offset.east, offset.north) * degPerRad;
    return degrees < 0 ? degrees + 360 : degrees;
}

}  // namespace uf
