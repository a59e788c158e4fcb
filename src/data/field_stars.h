#pragma once
// The built-in field stars: the Tycho-2 stars within 60' of Uranus's path from 1999 to 2050,
// compiled in (src/data/field_stars_table.cpp, made by `make star-data`).
#include <cstdint>
#include <span>

namespace uf {

// One star of the built-in table, at the catalogue's epoch (about 1991.25), ICRS.
struct FieldStar {
    std::int32_t raMicroDeg;   // right ascension, micro-degrees, 0 to 359999999
    std::int32_t decMicroDeg;  // declination, micro-degrees, -90000000 to 90000000
    std::int16_t vtMilliMag;   // Tycho VT magnitude, milli-magnitudes
};

// The table, sorted by right ascension, then declination.
std::span<const FieldStar> builtInFieldStars();

}  // namespace uf
