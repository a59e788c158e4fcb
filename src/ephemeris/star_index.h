#pragma once
// The stars of a run filed by their place, so that a pass looks only at those near the planet:
// declination bands of a fixed height, each sorted by right ascension. Each band knows how far
// its own stars can have moved from their filed places, so that one fast star or one far epoch
// widens the search in its band alone.
#include <cstdint>
#include <utility>
#include <vector>

#include "ephemeris/star_places.h"

namespace uf {

struct StarIndex {
    std::vector<StarDirection> stars;      // band by band, each by right ascension at epoch
    std::vector<double> raDeg;             // right ascension at epoch of each star, degrees
    std::vector<std::uint32_t> bandStart;  // stars of band b: bandStart[b] to bandStart[b + 1]
    double maxRateRadPerYear = 0;          // the largest proper motion, radians per year
    double minEpochYear = 0;               // the span of the catalogue epochs
    double maxEpochYear = 0;
    // Band by band: the largest proper motion (radians per year) and the span of the epochs of
    // its stars (0 and the catalogue's first epoch in a band without stars).
    std::vector<double> bandRateRadPerYear;
    std::vector<double> bandMinEpochYear;
    std::vector<double> bandMaxEpochYear;
    // The bands with a star faster than 1"/yr or of an epoch more than a century from the
    // catalogue's median epoch, in order; a pass looks at each of them, the others only near
    // the place, within the largest motion and span of epochs among them (the near* values).
    std::vector<std::uint32_t> wideBands;
    std::vector<std::uint8_t> bandIsWide;
    double nearRateRadPerYear = 0;
    double nearMinEpochYear = 0;
    double nearMaxEpochYear = 0;
};

// Given the stars; returns them filed in bands of bandHeightDeg of declination at their epochs.
StarIndex buildStarIndex(std::vector<StarDirection> stars);

// The declination band height of the index, degrees.
inline constexpr double bandHeightDeg = 0.025;

// Given the index, a place (degrees), an angle (radians) and a Julian year; returns in `ranges`
// the ranges [first, last) of index.stars that hold every star within that angle of the place in
// that year (proper motion allowed for), and others near it. An angle of 30 degrees or more gives
// the whole table.
void starRangesNear(const StarIndex& index, double raDeg, double decDeg, double radiusRad,
                    double year, std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges);

}  // namespace uf
