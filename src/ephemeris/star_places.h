#pragma once
// Field stars relative to the planet on the sky: catalogue places moved by their proper motion
// to the chart's instant and projected on the tangent plane at the planet's place.
#include <span>
#include <vector>

#include "geometry/vectors.h"

namespace uf {

// One star of a catalogue, ICRS.
struct CatalogueStar {
    double raDeg = 0;            // right ascension at the epoch, degrees
    double decDeg = 0;           // declination at the epoch, degrees
    double magnitude = 0;        // the catalogue's magnitude (G, V, VT ...)
    double pmRaMasPerYear = 0;   // proper motion in right ascension times cos dec, mas/yr
    double pmDecMasPerYear = 0;  // proper motion in declination, mas/yr
    double epochYear = 2016.0;   // Julian year (TCB or TT: the difference is far below a mas)
};

// A star ready for projection: its unit vector at the epoch and the vector's rate (ICRS).
struct StarDirection {
    Vec3 atEpoch;  // unit vector
    Vec3 perYear;  // radians per Julian year, perpendicular to atEpoch
    double epochYear = 0;
    double magnitude = 0;
};

// The unit vectors and rates of the stars, in the same order. Proper motion is taken as a
// uniform motion along the tangent plane at the catalogue place (no parallax, no radial
// velocity): over a century it is off by far less than a pixel at any chart scale.
std::vector<StarDirection> starDirections(std::span<const CatalogueStar> stars);

// The tangent plane at the planet's place: the unit vectors toward it, east and north there.
struct SkyFrame {
    Vec3 centre;
    Vec3 east;
    Vec3 north;
};

// The frame at right ascension ra and declination dec (radians, ICRS / J2000).
SkyFrame skyFrameAt(double raRad, double decRad);

// Standard coordinates of a direction on the tangent plane of the frame (gnomonic projection):
// east and north, radians.
struct TangentOffset {
    double east = 0;
    double north = 0;
};

// The offset of the star at the Julian year `year` when it lies within the angle whose cosine is
// minCos of the frame's centre (and within 90 degrees in any case); false otherwise.
bool starOffset(const StarDirection& star, double year, const SkyFrame& frame, double minCos,
                TangentOffset& offset);

// The Julian year of T, Julian centuries from J2000.0.
double julianYearOf(double centuriesJ2000);

}  // namespace uf
