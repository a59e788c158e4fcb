#pragma once
// The state at start-up: the constants, the initial view and the chart box.
#include "interactive/app_state.h"

namespace uf {

// A fresh AppState with the start-up constants set in their fixed order, scale at defaultScale,
// the chart box 191..639 x 80..400, and every other field zero.
AppState startUpState();

}  // namespace uf
