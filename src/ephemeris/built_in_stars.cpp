/*
 * Converts the built-in star table, whose values are scaled by powers of ten, into a new vector of
 * catalogue stars in table order on each call.
 */
#include "ephemeris/built_in_stars.h"

#include <span>

#include "data/field_stars.h"

namespace uf {
namespace {

constexpr double builtInEpoch = 1991.25;  // Tycho-2's mean epoch of observation

}  // namespace

std::vector<CatalogueStar> builtInStars() {
    const std::span<const FieldStar> table = builtInFieldStars();
    std::vector<CatalogueStar> stars;
    stars.reserve(table.size());
    for (const FieldStar& star : table) {
        CatalogueStar s;
        // The floating-point divisor keeps the fraction: 83500000 becomes 83.5 degrees.
        s.raDeg = star.raMicroDeg / 1e6;
        s.decDeg = star.decMicroDeg / 1e6;
        // Thousandths of a magnitude: 9250 becomes 9.25.
        s.magnitude = star.vtMilliMag / 1e3;
        s.epochYear = builtInEpoch;
        stars.push_back(s);
    }
    return stars;
}

}  // namespace uf
