#include "app/program.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "app/animation.h"
#include "app/ephemeris_command.h"
#include "app/instant_range.h"
#include "app/output_check.h"
#include "app/settings.h"
#include "app/settings_options.h"
#include "app/star_field.h"
#include "app/start_request.h"
#include "app/start_up.h"
#include "app/state_json.h"
#include "app/tonight_command.h"
#include "console/console.h"
#include "console/palette.h"
#include "platform/headless_backend.h"
#include "platform/screen.h"

namespace uf {

namespace {

constexpr const char* programVersion = "uranus-finder 0.1.0";

// Runs the chart on the given backend, from the start dialog or straight at the requested
// instant, until Q, the end of a script or the closing of the window. Returns the exit status.
int runOnBackend(ConsoleBackend& backend, AppState& state, const ReferenceData& data,
                 const StartRequest* request) {
    Console console(backend);
    ChartRun run{console, state, data};
    try {
        if (request != nullptr) {
            startAtRequest(console, state, *request);
            runChart(run, Stage::fullRecompute);
        } else {
            runChart(run);
        }
    } catch (const ProgramExit& exit) {
        return exit.status;
    }
    return 0;
}

int usageError(const std::string& message) {
    std::cerr << "uranus-finder: " << message << " (see uranus-finder --help)\n";
    return 2;
}

}  // namespace

int runProgram(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "ephemeris") {
        return runEphemerisCommand(std::vector<std::string>(argv + 2, argv + argc));
    }
    if (argc > 1 && std::string(argv[1]) == "tonight") {
        return runTonightCommand(std::vector<std::string>(argv + 2, argv + argc),
                                 std::time(nullptr));
    }

    CLI::App app{
        "uranus-finder: a finder chart for the five major satellites of Uranus.\n"
        "Also: uranus-finder ephemeris --help, a table of the satellites' offsets;\n"
        "uranus-finder tonight --help, the night at a site and the satellites in it.",
        "uranus-finder"};
    WindowOptions window;
    std::string script;
    app.add_flag("--fullscreen", window.fullscreen, "Show the chart full screen");
    CLI::Option* headlessOption =
        app.add_option("--headless", script,
                       "Run on an off-screen console fed by the events of SCRIPT")
            ->type_name("SCRIPT");
    std::string when;
    StartRequest request;
    CLI::Option* start =
        app.add_option("--start", when,
                       std::string("Skip the first start dialog and open the chart at WHEN: "
                                   "now (the system clock, UT), "
                                   "YYYY-MM-DDTHH:MM[:SS] (UT) or a Julian Day, within ") +
                           acceptedRangeText)
            ->type_name("WHEN");
    std::string stepText;
    CLI::Option* step =
        app.add_option("--step-hours", stepText, "With --start: the time step in hours (default 1)")
            ->type_name("H")
            ->needs(start);
    Settings given;
    addSettingOptions(app, given, start);
    bool noConfig = false;
    app.add_flag("--no-config", noConfig, "Ignore the settings file");
    bool writeConfig = false;
    app.add_flag("--write-config", writeConfig,
                 "Write the settings of this command line (over those of the settings file) "
                 "into the settings file, with comments, and exit");
    app.footer(
        "Settings file: $XDG_CONFIG_HOME/uranus-finder/config.toml (by default "
        "~/.config/uranus-finder/config.toml); the command line overrides it.");
    app.set_version_flag("--version", programVersion);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return flushStandardOutput("uranus-finder") ? 0 : 1;
    } catch (const CLI::CallForVersion&) {
        std::cout << programVersion << "\n";
        return flushStandardOutput("uranus-finder") ? 0 : 1;
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }

    if (start->count() > 0) {
        std::string problem;
        if (!parseStartWhen(when, std::time(nullptr), request, problem)) {
            return usageError("--start: '" + when + "' " + problem);
        }
        if (step->count() > 0 && !parseStartStep(stepText, request, problem)) {
            return usageError("--step-hours: '" + stepText + "' " + problem);
        }
    }
    const StartRequest* startRequest = start->count() > 0 ? &request : nullptr;

    Settings settings;
    std::string problem;
    if (!runSettings(given, noConfig, settings, problem)) {
        std::cerr << "uranus-finder: " << problem << " (--no-config ignores the file)\n";
        return 2;
    }
    if (writeConfig)
        return writeConfigCommand(settings);

    const ReferenceData data = loadReferenceData();
    AppState state = startUpState();
    applySettings(settings, state, window, request);
    if (settings.stars.value_or(false)) {
        std::string error;
        if (!loadStarField(settings.starFile.value_or(""), state.stars, error)) {
            return usageError(error);
        }
        state.view.starsShown = true;
        state.view.starLimit = settings.starLimit.value_or(defaultStarLimit);
        // Stars need the planet's true place: they imply the precise chart.
        state.precise = true;
        state.view.precise = 1;
    }

    if (headlessOption->count() > 0) {
        HeadlessBackend headless;
        std::string error;
        if (!headless.load(script, error)) {
            return usageError(error);
        }
        headless.setStateWriter([&state, &data] { return stateJson(state, data); });
        headless.setPalette(paletteFor(window.night));
        return headless.finishRun(runOnBackend(headless, state, data, startRequest));
    }

    std::string error;
    const std::unique_ptr<ConsoleBackend> screen = openScreen(window, error);
    if (screen == nullptr) {
        std::cerr << "uranus-finder: cannot open the window: " << error << "\n"
                  << "Without a display, use --headless SCRIPT for the chart or "
                     "'uranus-finder ephemeris' for a table.\n";
        return 1;
    }
    return runOnBackend(*screen, state, data, startRequest);
}

}  // namespace uf
