#pragma once
// The program's state as one JSON object, for the `state` event of headless runs.
#include <string>

#include "data/reference_data.h"
#include "interactive/app_state.h"

namespace uf {

// Doubles are written so that they read back to the same value; one that is not finite is the
// string "Infinity", "-Infinity" or "NaN".
std::string stateJson(const AppState& state, const ReferenceData& data);

}  // namespace uf
