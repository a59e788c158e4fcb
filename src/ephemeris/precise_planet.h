#pragma once
// The planet record of the precise chart, built from the planet's astrometric geocentric vector:
// the geometry the chart draws with, the sky basis the satellites and stars are projected on, and
// the time argument of the satellite theory.
#include "ephemeris/planet_geometry.h"
#include "ephemeris/sky_offset.h"
#include "geometry/vectors.h"

namespace uf {

// Light time for one astronomical unit, days (499.004784 s).
inline constexpr double lightDaysPerAu = 0.00577551833;

struct PrecisePlanet {
    PlanetGeometry geometry;   // distance, light time, sub-Earth point, pole angle, place
    SkyBasis sky;              // directions on the sky at the planet's place
    double satelliteDays = 0;  // days of TT since JD 2444239.5 at the light-time instant
    double julianDayTT = 0;    // the instant of the record, Terrestrial Time, days
};

// What the planetary theory gives for one instant.
struct PlanetVectors {
    Vec3 geocentric;  // Earth's centre to Uranus at the light-time instant, AU, J2000.0 equator
    double sunDistance = 0;  // Sun to Uranus at the light-time instant, AU
    Vec3 poleOfDate;         // unit vector of the mean pole of date, J2000.0 equator
    double julianDayTT = 0;  // the instant, Terrestrial Time, days
};

// Given the planet's vectors at one instant; returns the precise planet record: the distance and
// light time from the geocentric vector, the Earth's planetocentric longitude and latitude for the
// chart's pole of Uranus, the pole's position angle from the mean pole of date, the distance term
// and the astrometric right ascension and declination.
PrecisePlanet precisePlanetOf(const PlanetVectors& vectors);

}  // namespace uf
