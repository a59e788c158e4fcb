/*
 * Computes the satellites' places and magnitudes for an instant by two routes that fill the same
 * record. The chart theory starts from chart offsets and derives the sky offsets from them; the
 * precise reading projects onto the sky first and derives the chart offsets. SatelliteSky builds
 * on the precise route, turning a Julian Day into centuries from J2000.0 and asking its planet
 * track for the record of that instant.
 */
#include "sky/satellites_at.h"

#include <cmath>

#include "data/constants.h"
#include "ephemeris/precise_satellites.h"
#include "geometry/angles.h"

namespace uf {

SatellitesAtInstant chartTheorySatellitesAt(const ReferenceData& data, const PlanetGeometry& planet,
                                            double T, std::int16_t southUp,
                                            SatelliteNumbers numbers) {
    SatellitesAtInstant result{};
    const std::array<ChartOffset, satelliteCount> chart =
        computeSatelliteOffsets(data, planet, T, southUp);
    for (int i = 0; i < satelliteCount; ++i) {
        result[i].chart = chart[i];
    }
    if (numbers == SatelliteNumbers::chartOnly) {
        return result;
    }
    // The turn for south up is not a plain change of sign: the north-up offsets are their own.
    const std::array<ChartOffset, satelliteCount> northUp =
        southUp == 1 ? computeSatelliteOffsets(data, planet, T, 0) : chart;
    // The sky offsets are derived from the north-up set even when the chart is turned, so they do
    // not depend on southUp.
    for (int i = 0; i < satelliteCount; ++i) {
        result[i].northUp = northUp[i];
        result[i].sky = skyOffsetOfChart(northUp[i], planet.distance);
        result[i].magnitude = satelliteMagnitude(data.satellites[i], planet);
    }
    return result;
}

SatellitesAtInstant preciseSatellitesAt(const ReferenceData& data, const PrecisePlanet& planet,
                                        std::int16_t southUp, SatelliteNumbers numbers) {
    SatellitesAtInstant result{};
    const double distance = planet.geometry.distance;
    for (int i = 0; i < satelliteCount; ++i) {
        const SatelliteRecord& satellite = data.satellites[i];
        const ProjectedSatellite onSky =
            projectSatellite(preciseSatelliteVector(satellite, planet.satelliteDays), planet);
        result[i].chart = chartOffsetOfSky(onSky.offset, distance, southUp);
        // Must follow the conversion, which assigns the whole chart offset and would overwrite a
        // depth set earlier.
        result[i].chart.depth = onSky.depth;
        if (numbers == SatelliteNumbers::all) {
            result[i].northUp = chartOffsetOfSky(onSky.offset, distance, 0);
            result[i].northUp.depth = onSky.depth;
            result[i].sky = onSky.offset;
            result[i].magnitude = satelliteMagnitude(satellite, planet.geometry);
        }
    }
    return result;
}

std::array<ChartOffset, satelliteCount> chartOffsetsOf(const SatellitesAtInstant& satellites) {
    std::array<ChartOffset, satelliteCount> offsets{};
    for (int i = 0; i < satelliteCount; ++i) {
        offsets[i] = satellites[i].chart;
    }
    return offsets;
}

SatellitesOnSky SatelliteSky::at(double julianDayUt) {
    PrecisePlanet planet;
    return at(julianDayUt, planet);
}

// `planet` is purely an output: its previous content is replaced before anything reads it.
SatellitesOnSky SatelliteSky::at(double julianDayUt, PrecisePlanet& planet) {
    planet = track_->at((julianDayUt - julianDayJ2000) / daysPerCentury);
    // The sky offsets and magnitudes copied below are filled only with SatelliteNumbers::all;
    // chartOnly would leave them 0.
    const SatellitesAtInstant satellites =
        preciseSatellitesAt(data_, planet, 0, SatelliteNumbers::all);
    SatellitesOnSky result{};
    for (int i = 0; i < satelliteCount; ++i) {
        result[i].sky = satellites[i].sky;
        result[i].magnitude = satellites[i].magnitude;
    }
    return result;
}

// Repeats the per-satellite steps of preciseSatellitesAt, and the two must stay in step: the
// searches bracket on samples from the full version and refine with this one, so differing numbers
// could remove the sign change they count on. The index is not checked and must lie in 0 to
// satelliteCount - 1.
SatelliteOnSky SatelliteSky::at(double julianDayUt, int satellite) {
    const PrecisePlanet planet = track_->at((julianDayUt - julianDayJ2000) / daysPerCentury);
    const SatelliteRecord& record = data_.satellites[satellite];
    const ProjectedSatellite onSky =
        projectSatellite(preciseSatelliteVector(record, planet.satelliteDays), planet);
    return {onSky.offset, satelliteMagnitude(record, planet.geometry)};
}

double separationArcsec(const SatelliteOnSky& satellite) {
    return separationArcsec(satellite.sky);
}

double positionAngleDeg(const SatelliteOnSky& satellite) {
    return positionAngleDeg(satellite.sky);
}

}  // namespace uf
