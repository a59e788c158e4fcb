#pragma once
// What the settings of a run do to the chart program.
#include "interactive/app_state.h"
#include "interactive/start_request.h"
#include "platform/screen.h"
#include "settings/settings.h"

namespace uf {

// The settings of a run put to work: the window's scale, rate and palette, the chart's mirror,
// rotation and telescope, and the orientation of a start at --start; the defaults where the
// settings hold nothing.
void applySettings(const Settings& settings, AppState& state, WindowOptions& window,
                   StartRequest& request);

}  // namespace uf
