#pragma once
// The planet and satellite records of the chart for the state's instant: from the mean elements
// and the satellite theory as the chart has always computed them, or, on the precise chart, from
// VSOP87 (interpolated) and the corrected theory.
#include "data/reference_data.h"
#include "interactive/app_state.h"

namespace uf {

// The full recompute's planet record at centuriesJ2000, into view.planet (and precisePlanet on
// the precise chart).
void recomputePlanet(AppState& state, const ReferenceData& data);

// An animation pass's five satellite offsets at centuriesJ2000, into view.satellites, with the half
// turn of the chart's orientation (chartHalfTurn). On the precise
// chart the planet record is made afresh for the instant first (view.planet and precisePlanet);
// otherwise the stored one serves.
void computePassSatellites(AppState& state, const ReferenceData& data);

}  // namespace uf
