#pragma once
// The five satellites at one instant, in either reading: the chart's theory on the planet
// geometry of the mean elements, or the precise reading on a VSOP87 planet record. Each gives the
// chart's offsets, the offsets on the sky and the magnitudes; the chart, `ephemeris` and the
// night's questions all take them from here, each with its own source of the planet record.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "data/reference_data.h"
#include "ephemeris/planet_geometry.h"
#include "ephemeris/precise_planet.h"
#include "ephemeris/satellite_theory.h"
#include "ephemeris/sky_offset.h"
#include "sky/planet_track.h"

namespace uf {

// One satellite at an instant.
struct SatelliteAtInstant {
    ChartOffset chart;    // the chart's offsets, planet equatorial radii, turned as asked
    ChartOffset northUp;  // the same never turned (x toward the west, y toward the north)
    SkyOffset sky;        // arc seconds east and north (mean pole of date) of the planet's centre
    double magnitude = 0;
};

using SatellitesAtInstant = std::array<SatelliteAtInstant, satelliteCount>;

// Which numbers a caller needs: the chart's offsets alone (an animation pass), or also the
// offsets on the sky and the magnitudes.
enum class SatelliteNumbers { chartOnly, all };

// The chart's theory. Given the tables, the planet geometry of the instant, T (Julian centuries
// from J2000.0, the same instant) and southUp (1: the chart offsets turned for south up); returns
// the five satellites in satellite order. The sky offsets come from the north-up chart offsets
// (skyOffsetOfChart); with chartOnly they, the north-up offsets and the magnitudes stay 0.
SatellitesAtInstant chartTheorySatellitesAt(const ReferenceData& data, const PlanetGeometry& planet,
                                            double T, std::int16_t southUp,
                                            SatelliteNumbers numbers);

// The precise reading. Given the tables, the precise planet record of the instant and southUp;
// returns the five satellites of the corrected theory in satellite order. The sky offsets are
// those of the projection itself; the north-up chart offsets read back (skyOffsetOfChart) agree
// with them to the last digit or so. With chartOnly the sky offsets, the north-up offsets and the
// magnitudes stay 0.
SatellitesAtInstant preciseSatellitesAt(const ReferenceData& data, const PrecisePlanet& planet,
                                        std::int16_t southUp, SatelliteNumbers numbers);

// The chart offsets alone of a SatellitesAtInstant, in satellite order.
std::array<ChartOffset, satelliteCount> chartOffsetsOf(const SatellitesAtInstant& satellites);

// One satellite on the sky: its offset from the planet's centre and its visual magnitude.
struct SatelliteOnSky {
    SkyOffset sky;  // arc seconds east and north (north toward the mean pole of date)
    double magnitude = 0;
};

using SatellitesOnSky = std::array<SatelliteOnSky, satelliteCount>;

// The five satellites on the sky at any instant, as the precise chart places them: the precise
// planet record interpolated between VSOP87 nodes (PlanetTrack, within 0.004" of a direct
// evaluation) and the corrected satellite theory. Keeps the track's nodes between calls.
class SatelliteSky {
  public:
    explicit SatelliteSky(const ReferenceData& data)
        : data_(data), track_(std::make_shared<PlanetTrack>()) {}
    // The same, on a track shared with other users of it (the site's sky of the same night).
    SatelliteSky(const ReferenceData& data, std::shared_ptr<PlanetTrack> track)
        : data_(data), track_(std::move(track)) {}

    // Given a Julian Day (UT); returns the five satellites in satellite order.
    SatellitesOnSky at(double julianDayUt);
    // The same, and the planet's record at that instant (its sky basis, for places on the sky).
    SatellitesOnSky at(double julianDayUt, PrecisePlanet& planet);
    // Given a Julian Day (UT) and a satellite index; returns that satellite alone, the same
    // numbers as its entry of at(julianDayUt) at a fifth of the satellites' cost (a search
    // follows one satellite).
    SatelliteOnSky at(double julianDayUt, int satellite);

  private:
    const ReferenceData& data_;
    std::shared_ptr<PlanetTrack> track_;
};

// The separation from the planet's centre, arc seconds, of offsets east and north.
double separationArcsec(const SatelliteOnSky& satellite);

// The position angle of offsets east and north, degrees from north through east, in [0, 360).
double positionAngleDeg(const SatelliteOnSky& satellite);

}  // namespace uf
