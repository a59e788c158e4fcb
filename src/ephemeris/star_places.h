#pragma once
// Field stars relative to the planet on the sky: catalogue places moved by their proper motion
// to the chart's instant and projected on the tangent plane at the planet's place, as the
// satellites are (sky_offset.h).
#include <span>
#include <vector>

#include "ephemeris/sky_offset.h"
#include "geometry/vectors.h"

namespace uf {

// One star of a catalogue. Its place is in the ICRS, which the program takes as the mean equator
// and equinox of J2000 (the two differ by some 0.02", far below a pixel).
struct CatalogueStar {
    double raDeg = 0;            // right ascension at the epoch, degrees
    double decDeg = 0;           // declination at the epoch, degrees
    double magnitude = 0;        // the catalogue's magnitude (G, V, VT ...)
    double pmRaMasPerYear = 0;   // proper motion in right ascension times cos dec, mas/yr
    double pmDecMasPerYear = 0;  // proper motion in declination, mas/yr
    double epochYear = 2016.0;   // Julian year (TCB or TT: the difference is far below a mas)
};

// A star ready for projection: its unit vector at the epoch and the vector's rate, mean equator
// and equinox of J2000.
struct StarDirection {
    Vec3 atEpoch;          // unit vector
    Vec3 perYear;          // radians per Julian year, perpendicular to atEpoch
    double epochYear = 0;  // Julian year of atEpoch
    double magnitude = 0;
};

// Given catalogue stars; returns their unit vectors and rates, in the same order. Proper motion
// is taken as a uniform motion along the tangent plane at the catalogue place (no parallax, no
// radial velocity): for 1"/yr over 30 years that is off by about 2 milli-arc-seconds.
std::vector<StarDirection> starDirections(std::span<const CatalogueStar> stars);

// Given a star and a Julian year; returns the star's direction then (mean equator and equinox of
// J2000), longer than a unit vector by (motion x years)^2 / 2 at most, which no projection of a
// ratio minds.
Vec3 starDirectionAt(const StarDirection& star, double year);

// Given T, Julian centuries from J2000.0; returns the Julian year.
double julianYearOf(double centuriesJ2000);

}  // namespace uf
