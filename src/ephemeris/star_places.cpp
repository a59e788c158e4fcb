#include "ephemeris/star_places.h"

#include <cmath>
#include <numbers>

namespace uf {
namespace {

constexpr double radPerDeg = std::numbers::pi / 180;
constexpr double radPerMas = radPerDeg / 3600000;

double dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

std::vector<StarDirection> starDirections(std::span<const CatalogueStar> stars) {
    std::vector<StarDirection> out;
    out.reserve(stars.size());
    for (const CatalogueStar& star : stars) {
        const SkyFrame at = skyFrameAt(star.raDeg * radPerDeg, star.decDeg * radPerDeg);
        const double east = star.pmRaMasPerYear * radPerMas;
        const double north = star.pmDecMasPerYear * radPerMas;
        StarDirection d;
        d.atEpoch = at.centre;
        d.perYear =
            Vec3{east * at.east.x + north * at.north.x, east * at.east.y + north * at.north.y,
                 east * at.east.z + north * at.north.z};
        d.epochYear = star.epochYear;
        d.magnitude = star.magnitude;
        out.push_back(d);
    }
    return out;
}

SkyFrame skyFrameAt(double raRad, double decRad) {
    const double ca = std::cos(raRad), sa = std::sin(raRad);
    const double cd = std::cos(decRad), sd = std::sin(decRad);
    return SkyFrame{Vec3{cd * ca, cd * sa, sd}, Vec3{-sa, ca, 0}, Vec3{-sd * ca, -sd * sa, cd}};
}

bool starOffset(const StarDirection& star, double year, const SkyFrame& frame, double minCos,
                TangentOffset& offset) {
    const double dt = year - star.epochYear;
    const Vec3 p{star.atEpoch.x + star.perYear.x * dt, star.atEpoch.y + star.perYear.y * dt,
                 star.atEpoch.z + star.perYear.z * dt};
    // p is longer than a unit vector by (motion x dt)^2 / 2 at most; the projection is a ratio.
    const double along = dot(p, frame.centre);
    if (!(along > 0) || !(along >= minCos))
        return false;
    offset.east = dot(p, frame.east) / along;
    offset.north = dot(p, frame.north) / along;
    return true;
}

double julianYearOf(double centuriesJ2000) {
    return 2000 + centuriesJ2000 * 100;
}

}  // namespace uf
