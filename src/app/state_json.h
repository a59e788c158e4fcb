#pragma once
// The program's state as one JSON object, for the `state` event of headless runs.
#include <string>

#include "app/app_state.h"
#include "data/reference_data.h"

namespace uf {

// Doubles are written so that they read back to the same value; a non-finite value is null.
std::string stateJson(const AppState& state, const ReferenceData& data);

}  // namespace uf
