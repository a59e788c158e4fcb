#include "interactive/chart_settings.h"

#include "data/constants.h"

namespace uf {

void applySettings(const Settings& settings, AppState& state, WindowOptions& window,
                   StartRequest& request) {
    window.windowScale = settings.windowScale.value_or(0);
    window.rate = settings.rate.value_or(defaultRate);
    window.night = settings.night.value_or(false);
    state.view.mirrored = settings.mirror.value_or(false) ? 1 : 0;
    state.view.rotation = settings.rotate.value_or(0);
    state.view.telescopeFocalLength = settings.focalLength.value_or(defaultTelescopeFocalLength);
    request.southUp = settings.southUp.value_or(false) ? 1 : 0;
    state.precise = settings.precise.value_or(false);
    state.view.precise = state.precise ? 1 : 0;
}

}  // namespace uf
