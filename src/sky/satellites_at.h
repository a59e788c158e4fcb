#pragma once
// The five satellites on the sky at one instant, for the night's questions: where each is
// relative to the planet's centre and how bright it is.
#include <array>

#include "data/reference_data.h"
#include "sky/planet_track.h"

namespace uf {

// One satellite on the sky: offsets from the planet's centre, arc seconds, east and north (north
// toward the mean pole of date), and its visual magnitude.
struct SatelliteOnSky {
    double eastArcsec = 0;
    double northArcsec = 0;
    double magnitude = 0;
};

using SatellitesOnSky = std::array<SatelliteOnSky, moonCount>;

// The five satellites on the sky at any instant, as the precise chart places them: the precise
// planet record interpolated between VSOP87 nodes (PlanetTrack, within 0.004" of a direct
// evaluation) and the corrected satellite theory. Keeps the track's nodes between calls.
class SatelliteSky {
  public:
    explicit SatelliteSky(const ReferenceData& data) : data_(data) {}

    // Given a Julian Day (UT); returns the five satellites in satellite order.
    SatellitesOnSky at(double julianDayUt);

  private:
    const ReferenceData& data_;
    PlanetTrack track_;
};

// The separation from the planet's centre, arc seconds, of offsets east and north.
double separationArcsec(const SatelliteOnSky& satellite);

// The position angle of offsets east and north, degrees from north through east, in [0, 360).
double positionAngleDeg(const SatelliteOnSky& satellite);

}  // namespace uf
