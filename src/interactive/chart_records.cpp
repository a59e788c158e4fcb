/*
 * Works out the planet and the satellite offsets for the state's instant, with state.precise
 * choosing the source. Off the precise chart the satellites are computed from whatever view.planet
 * already holds, so recomputePlanet has to run before the first pass.
 */
#include "interactive/chart_records.h"

#include "chart/orientation.h"
#include "ephemeris/planet_geometry.h"
#include "sky/satellites_at.h"

namespace uf {
namespace {

void refreshPrecisePlanet(AppState& state) {
    state.precisePlanet = state.planetTrack.at(state.centuriesJ2000);
    // The chart draws from view.planet while the precise satellites are computed from
    // precisePlanet, so both are replaced together to describe the same instant.
    state.view.planet = state.precisePlanet.geometry;
}

}  // namespace

void recomputePlanet(AppState& state, const ReferenceData& data) {
    if (state.precise) {
        refreshPrecisePlanet(state);
    } else {
        state.view.planet = computePlanetGeometry(data, state.centuriesJ2000);
    }
}

void computePassSatellites(AppState& state, const ReferenceData& data) {
    // The offsets take the half turn of the chart's orientation; any further turn is the chart's.
    const std::int16_t halfTurn = chartHalfTurn(state.view);
    if (state.precise) {
        refreshPrecisePlanet(state);
        state.view.satellites = chartOffsetsOf(
            preciseSatellitesAt(data, state.precisePlanet, halfTurn, SatelliteNumbers::chartOnly));
    } else {
        state.view.satellites = chartOffsetsOf(chartTheorySatellitesAt(
            data, state.view.planet, state.centuriesJ2000, halfTurn, SatelliteNumbers::chartOnly));
    }
}

}  // namespace uf
