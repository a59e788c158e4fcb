/*
 * Turns the merged settings into window options, view fields and the start request, filling in
 * defaults for what is not set. followTheClock overrides window.rate, so it has to run after
 * applySettings. A returned text means that the state is only partly filled and the run must not
 * go on.
 */
#include "interactive/chart_settings.h"

#include <optional>

#include "cli/site_option.h"
#include "data/constants.h"

namespace uf {

std::string applySettings(const Settings& settings, AppState& state, WindowOptions& window,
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
    state.animationRate = window.rate;
    // At night the satellites share one colour: only their labels tell them apart.
    state.view.nightColours = window.night;
    state.view.labelsShown = settings.labels.value_or(false) || window.night;
    state.localTime = settings.local.value_or(false);
    state.view.starFileLoaded = settings.starFile.has_value() && !settings.starFile->empty();
    if (settings.zenithUp.value_or(false)) {
        if (!settings.site)
            return "--zenith-up needs the observer's site: --site LAT,LON[,HEIGHT_M] or site in "
                   "the settings file";
        std::string problem;
        const std::optional<Site> site = parseSite(*settings.site, problem);
        if (!site)
            return "site '" + *settings.site + "' " + problem;
        state.site = *site;
        state.view.zenithUp = true;
        // Keeps the angle asked for apart from view.rotation, so that a turn made on every pass
        // can start from it and not add up.
        state.rotationGiven = state.view.rotation;
    }
    return "";
}

void followTheClock(const Settings& settings, AppState& state, WindowOptions& window) {
    state.followingClock = true;
    // Without a rate this gives 1 pass a second while animationRate keeps the default from
    // applySettings; with a rate of 10 both are 10.
    state.followingRate = settings.rate.value_or(1);
    window.rate = settings.rate.value_or(1);
}

}  // namespace uf
