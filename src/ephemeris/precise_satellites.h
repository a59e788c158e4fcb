#pragma once
// The satellites of the precise chart: the satellite theory corrected (the precession from 1950.0
// to J2000.0, the longitude terms' arguments in cycles per day, the orbit sizes from the mean
// motions by Kepler's third law), projected on the sky basis of the precise planet record.
#include <array>
#include <cstdint>

#include "data/reference_data.h"
#include "ephemeris/precise_planet.h"
#include "ephemeris/satellite_theory.h"
#include "ephemeris/sky_offset.h"

namespace uf {

// GM of Uranus, km^3/s^2 (Jacobson 2014, AJ 148, 76).
inline constexpr double uranusGM = 5793951.3;
// The astronomical unit, km (IAU 2012).
inline constexpr double kilometresPerAu = 149597870.7;

// Given a mean motion (radians per day); returns the semi-major axis that Kepler's third law gives
// for it about a body of GM uranusGM, in arc seconds at 1 AU.
double keplerOrbitSize(double meanMotion);

// Given one satellite's record and t (days of TT since JD 2444239.5, at the light-time instant);
// returns its position relative to the planet's centre in arc seconds at 1 AU, mean equator and
// equinox of J2000.0.
Vec3 preciseSatelliteVector(const SatelliteRecord& satellite, double t);

// One satellite on the sky of the precise planet record.
struct ProjectedSatellite {
    SkyOffset offset;  // arc seconds east and north (mean pole of date) of the planet's centre
    double depth = 0;  // planet equatorial radii toward the observer
};

// Given a preciseSatelliteVector result and the precise planet record; returns the satellite's
// offset on the sky (perspective from the Earth's centre) and its depth.
ProjectedSatellite projectSatellite(const Vec3& v, const PrecisePlanet& planet);

// Given the tables, the precise planet record of the instant and southUp; returns the five
// satellites' chart offsets in satellite order, through chartOffsetOfSky.
std::array<ChartOffset, satelliteCount> computePreciseSatelliteOffsets(const ReferenceData& data,
                                                                       const PrecisePlanet& planet,
                                                                       std::int16_t southUp);

}  // namespace uf
