#include "interactive/chart_program.h"

#include <CLI/CLI.hpp>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>

#include "cli/instant_range.h"
#include "cli/output_check.h"
#include "console/console.h"
#include "console/palette.h"
#include "interactive/animation.h"
#include "interactive/chart_settings.h"
#include "interactive/equipment_view.h"
#include "interactive/star_field.h"
#include "interactive/start_request.h"
#include "interactive/start_up.h"
#include "interactive/state_json.h"
#include "platform/headless_backend.h"
#include "platform/screen.h"
#include "platform/system_clock.h"
#include "program_version.h"
#include "settings/settings.h"
#include "settings/settings_options.h"

namespace uf {

namespace {

// The chart program's command line as given: the options of the chart and of the settings.
struct ChartCommandLine {
    WindowOptions window;
    std::string script;        // --headless SCRIPT
    bool headless = false;     // --headless was given
    bool atStart = false;      // --start was given
    bool followClock = false;  // --start without --step-hours: time runs at the clock's rate
    bool startNow = false;     // --start now: the chart shows the clock's own instant
    StartRequest request;      // --start and --step-hours as read
    Settings given;            // the settings the command line sets
    bool noConfig = false;     // --no-config
    bool writeConfig = false;  // --write-config
};

int usageError(const std::string& message) {
    std::cerr << "uranus-finder: " << message << " (see uranus-finder --help)\n";
    return 2;
}

// Reads the command line into `line`. Returns an exit status when the run ends here (help,
// version, a usage error), or -1 when the chart is to run.
int readChartCommandLine(int argc, char** argv, ChartCommandLine& line) {
    CLI::App app{
        "uranus-finder: a finder chart for the five major satellites of Uranus.\n"
        "Also: uranus-finder ephemeris --help, a table of the satellites' offsets;\n"
        "uranus-finder tonight --help, the night at a site and the satellites in it;\n"
        "uranus-finder identify --help, which dot in a photograph is which satellite;\n"
        "uranus-finder chart --help, a finder chart to print or share (PDF, SVG, PNG).",
        "uranus-finder"};
    app.add_flag("--fullscreen", line.window.fullscreen, "Show the chart full screen");
    CLI::Option* headlessOption =
        app.add_option("--headless", line.script,
                       "Run on an off-screen console fed by the events of SCRIPT")
            ->type_name("SCRIPT");
    std::string when;
    CLI::Option* start =
        app.add_option("--start", when,
                       std::string("Skip the first start dialog and open the chart at WHEN: "
                                   "now (the system clock, UT), "
                                   "YYYY-MM-DD[THH:MM[:SS[.fff]]][Z] (UT) or a Julian Day, "
                                   "within ") +
                           acceptedRangeText)
            ->type_name("WHEN");
    std::string stepText;
    CLI::Option* step =
        app.add_option("--step-hours", stepText,
                       "With --start: the time step in hours; without it the chart runs at the "
                       "clock's rate from WHEN")
            ->type_name("H")
            ->needs(start);
    addSettingOptions(app, line.given, start);
    app.add_flag("--no-config", line.noConfig, "Ignore the settings file");
    app.add_flag("--write-config", line.writeConfig,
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

    line.headless = headlessOption->count() > 0;
    line.atStart = start->count() > 0;
    line.followClock = line.atStart && step->count() == 0;
    line.startNow = line.atStart && when == "now";
    if (line.atStart) {
        std::string problem;
        if (!parseStartWhen(when, std::time(nullptr), line.request, problem)) {
            return usageError("--start: '" + when + "' " + problem);
        }
        if (step->count() > 0 && !parseStartStep(stepText, line.request, problem)) {
            return usageError("--step-hours: '" + stepText + "' " + problem);
        }
    }
    return -1;
}

// Loads the field stars the settings ask for into the state. Stars need the planet's true place:
// they imply the precise chart. Returns false with the problem when a star file cannot be read.
bool showStars(const Settings& settings, AppState& state, std::string& error) {
    if (!settings.stars.value_or(false))
        return true;
    if (!loadStarField(settings.starFile.value_or(""), state.stars, error))
        return false;
    state.view.starsShown = true;
    state.view.starLimit = settings.starLimit.value_or(defaultStarLimit);
    state.precise = true;
    state.view.precise = 1;
    return true;
}

// Runs the chart on the given backend, from the start dialog or straight at the requested
// instant, until Q, the end of a script or the closing of the window. Returns the exit status.
int runOnBackend(ConsoleBackend& backend, WallClock& clock, AppState& state,
                 const ReferenceData& data, const StartRequest* request, bool startNow) {
    Console console(backend);
    ChartRun run{console, state, data};
    state.clock = &clock;
    try {
        if (request != nullptr) {
            StartRequest at = *request;
            if (state.followingClock && startNow) {
                // The first instant is the run's clock's, to the millisecond.
                at.byJulianDay = true;
                at.julianDay = clock.nowJulianDay();
            }
            startAtRequest(console, state, at);
            if (state.followingClock && !startNow) {
                // Time runs from WHEN as the clock runs from now.
                state.clockOffsetDays = state.julianDay - clock.nowJulianDay();
            }
            runChart(run, Stage::fullRecompute);
        } else {
            runChart(run);
        }
    } catch (const ProgramExit& exit) {
        return exit.status;
    }
    return 0;
}

// Runs the chart on the headless console fed by the script, or in the window.
int runOnChosenBackend(const ChartCommandLine& line, AppState& state, const ReferenceData& data) {
    const StartRequest* startRequest = line.atStart ? &line.request : nullptr;
    if (line.headless) {
        HeadlessBackend headless;
        std::string error;
        if (!headless.load(line.script, error)) {
            return usageError(error);
        }
        headless.setStateWriter([&state, &data] { return stateJson(state, data); });
        headless.setPalette(paletteFor(line.window.night));
        headless.setPassRate(line.window.rate);
        return headless.finishRun(
            runOnBackend(headless, headless, state, data, startRequest, line.startNow));
    }

    std::string error;
    const std::unique_ptr<ConsoleBackend> screen = openScreen(line.window, error);
    if (screen == nullptr) {
        std::cerr << "uranus-finder: cannot open the window: " << error << "\n"
                  << "Without a display, use --headless SCRIPT for the chart or "
                     "'uranus-finder ephemeris' for a table.\n";
        return 1;
    }
    SystemClock clock;
    return runOnBackend(*screen, clock, state, data, startRequest, line.startNow);
}

}  // namespace

int runChartProgram(int argc, char** argv) {
    ChartCommandLine line;
    if (const int status = readChartCommandLine(argc, argv, line); status >= 0)
        return status;

    Settings settings;
    std::string problem;
    // Held from the settings file's reading to its writing.
    FileLock settingsLock;
    if (line.writeConfig && !lockSettingsFile(settingsLock, problem)) {
        std::cerr << "uranus-finder: " << problem << "\n";
        return 1;
    }
    if (!runSettings(line.given, line.noConfig, settings, problem)) {
        std::cerr << "uranus-finder: " << problem << " (--no-config ignores the file)\n";
        return 2;
    }
    EquipmentChoice equipment;
    if (const std::string unknown = chooseEquipment(settings, equipment); !unknown.empty()) {
        std::cerr << "uranus-finder: " << unknown << "\n";
        return 2;
    }
    if (line.writeConfig)
        return writeConfigCommand(settings, line.given);
    settings = withTelescopeOrientation(settings, line.given, equipment);

    const ReferenceData data = loadReferenceData();
    AppState state = startUpState();
    if (const std::string zenith = applySettings(settings, state, line.window, line.request);
        !zenith.empty())
        return usageError(zenith);
    applyEquipment(equipment, state);
    state.equipmentTables = settings.equipment;
    if (line.followClock)
        followTheClock(settings, state, line.window);
    std::string error;
    if (!showStars(settings, state, error))
        return usageError(error);
    return runOnChosenBackend(line, state, data);
}

}  // namespace uf
