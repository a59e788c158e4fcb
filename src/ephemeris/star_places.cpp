#include "ephemeris/star_places.h"

#include <cmath>

#include "geometry/angles.h"

namespace uf {
namespace {
constexpr double radPerMas = radPerDeg / 3600000;

}  // namespace

// Given the places and proper motions; returns p = (cos d cos a, cos d sin a, sin d) and
// pmRa e + pmDec n, with e = (-sin a, cos a, 0) and n = (-sin d cos a, -sin d sin a, cos d) the
// unit vectors east and north at the place.
std::vector<StarDirection> starDirections(std::span<const CatalogueStar> stars) {
    std::vector<StarDirection> out;
    out.reserve(stars.size());
    for (const CatalogueStar& star : stars) {
        const double a = star.raDeg * radPerDeg;
        const double d = star.decDeg * radPerDeg;
        const double ca = std::cos(a), sa = std::sin(a), cd = std::cos(d), sd = std::sin(d);
        const double east = star.pmRaMasPerYear * radPerMas;
        const double north = star.pmDecMasPerYear * radPerMas;
        StarDirection direction;
        direction.atEpoch = Vec3{cd * ca, cd * sa, sd};
        direction.perYear =
            Vec3{-east * sa - north * sd * ca, east * ca - north * sd * sa, north * cd};
        direction.epochYear = star.epochYear;
        direction.magnitude = star.magnitude;
        out.push_back(direction);
    }
    return out;
}

Vec3 starDirectionAt(const StarDirection& star, double year) {
    const double dt = year - star.epochYear;
    return Vec3{star.atEpoch.x + star.perYear.x * dt, star.atEpoch.y + star.perYear.y * dt,
                star.atEpoch.z + star.perYear.z * dt};
}

double julianYearOf(double centuriesJ2000) {
    return 2000 + centuriesJ2000 * 100;
}

}  // namespace uf
