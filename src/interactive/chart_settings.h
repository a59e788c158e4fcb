#pragma once
// What the settings of a run do to the chart program.
#include <string>

#include "interactive/app_state.h"
#include "interactive/start_request.h"
#include "platform/screen.h"
#include "settings/settings.h"

namespace uf {

// The settings of a run put to work: the window's scale, rate and palette, the chart's mirror,
// rotation and telescope, its labels (on at night, with the night's colours), the turn to the
// zenith at the site, and the orientation of a start at --start; the defaults where the settings
// hold nothing. Returns "" or, for a zenith-up chart without a site, the problem.
std::string applySettings(const Settings& settings, AppState& state, WindowOptions& window,
                          StartRequest& request);

// A run that follows the clock from its start: one pass a second unless the settings give a
// rate, and the animation's own rate once B, F or S leave the clock.
void followTheClock(const Settings& settings, AppState& state, WindowOptions& window);

}  // namespace uf
