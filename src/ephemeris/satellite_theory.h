#pragma once
// The five satellites relative to the planet's centre on the sky, from the satellite theory
// (periodic series in the manner of GUST86, satellite_theory.cpp).
#include <array>
#include <cstdint>

#include "data/constants.h"
#include "data/reference_data.h"
#include "ephemeris/planet_geometry.h"
#include "geometry/angles.h"
#include "geometry/vectors.h"

namespace uf {

// The satellite theory's pole of the planet (data/constants.h), rad: its degrees times the
// chart's degToRad.
inline constexpr double theoryPoleRA = theoryPoleRADeg * degToRad;
inline constexpr double theoryPoleDec = theoryPoleDecDeg * degToRad;

// One satellite at one instant on the chart axes, in planet equatorial radii (35.02 arc seconds
// at 1 AU).
struct ChartOffset {
    double depth = 0;  // toward the observer; negative: beyond the planet's centre
    double x = 0;      // right on the chart: west when north is up, east when south is up
    double y = 0;      // up the chart: north when north is up, south when south is up
};

// Days since JD 2444239.5 at T less the light time (both in Julian centuries).
double satelliteDays(double T, double lightTime);

// Position of the satellite relative to the planet's centre, arc seconds at 1 AU: mean equator
// and equinox of B1950 after the theory's precession step (read as mean equator and equinox of
// J2000 by the planet frame); t in days (satelliteDays).
Vec3 satelliteVector(const SatelliteRecord& satellite, double t);

// How the series and the frames of the theory are read: as the chart reads them (satelliteVector),
// or corrected for the precise chart (preciseSatelliteVector).
struct TheoryReading {
    bool longitudeInCycles = false;     // longitude-term frequencies in cycles per day (times 2 pi)
    bool precessionTransposed = false;  // precessionMatrix(-0.5) transposed: 1950.0 to J2000.0
    double orbitSize = 0;               // semi-major axis, arc seconds at 1 AU
};

// satelliteVector with the given reading of the theory.
Vec3 satelliteVectorRead(const SatelliteRecord& satellite, double t, const TheoryReading& reading);

// The sky projection of a satelliteVector result for the planet geometry and orientation.
ChartOffset projectOnSky(const Vec3& v, const PlanetGeometry& planet, std::int16_t southUp);

// The five offsets at T for the stored planet geometry, in satellite order.
std::array<ChartOffset, satelliteCount> computeSatelliteOffsets(const ReferenceData& data,
                                                                const PlanetGeometry& planet,
                                                                double T, std::int16_t southUp);

}  // namespace uf
