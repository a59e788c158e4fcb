/*
 * Registers the command-line options of the settings, joins what they give with the settings file,
 * and hands the result to the run. The order matters: parsing fills given through the callbacks of
 * addSettingOptions, runSettings then lays it over the file's values, and applySettings puts in
 * the defaults last. Until then an unset value stays empty, which is how a value that was given is
 * told from one that was not.
 */
#include "app/settings_options.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/command_number.h"
#include "app/settings_file.h"
#include "data/constants.h"

namespace uf {
namespace {

// A number that is finite ("nan" and "inf" are numbers to the parser).
const CLI::Validator finiteNumber(
    [](std::string& text) -> std::string {
        // An empty text tells CLI11 that the value is accepted; other text is the error it shows.
        return parseFiniteNumber(text) ? "" : "'" + text + "' is not a finite number";
    },
    "");

}  // namespace

// The callbacks keep a reference to given and run while the command line is parsed, so given must
// outlive that parse.
void addSettingOptions(CLI::App& app, Settings& given, CLI::Option* start) {
    app.add_option_function<int>(
           "--window-scale", [&given](const int& scale) { given.windowScale = scale; },
           "Scale the 640x480 picture by this whole number (default: largest that fits)")
        ->type_name("N")
        ->check(CLI::Range(minWindowScale, maxWindowScale));
    // The defaults in the help texts are written by hand: a change of defaultRate or
    // defaultStarLimit has to be repeated in them.
    app.add_option_function<int>(
           "--rate", [&given](const int& rate) { given.rate = rate; },
           "Animation passes per second in the window (default 60)")
        ->type_name("N")
        ->check(CLI::Range(minRate, maxRate));
    // The flags can only store true, so mirror = true in the file cannot be turned off by an
    // option here; it takes --no-config or an edit of the file.
    app.add_flag_callback(
        "--mirror", [&given] { given.mirror = true; },
        "Mirror the chart left to right, as a telescope with a star diagonal shows it");
    app.add_flag_callback(
           "--south-up", [&given] { given.southUp = true; },
           "With --start: south up (adds 180 to --rotate)")
        ->needs(start);
    // Taken as text so that the check and the callback use the same parser. The check runs first,
    // so the callback finds a finite number.
    app.add_option_function<std::string>(
           "--rotate",
           [&given](const std::string& degrees) { given.rotate = parseFiniteNumber(degrees); },
           "Turn the chart so that the direction DEG degrees from north through east points up "
           "(0: north up)")
        ->type_name("DEG")
        ->check(finiteNumber);
    app.add_flag_callback(
        "--night", [&given] { given.night = true; },
        "A palette of pure reds, in the window and in screenshots, for dark-adapted eyes");
    app.add_flag_callback(
        "--precise", [&given] { given.precise = true; },
        "The satellites where the sky puts them: the planet from VSOP87, fresh every pass, and "
        "the mended satellite theory");
    app.add_option_function<std::vector<std::string>>(
           "--stars",
           [&given](const std::vector<std::string>& file) {
               // --stars alone may arrive as an empty list or as one empty text; both mean the
               // built-in field without a file.
               given.stars = true;
               if (file.empty() || file[0].empty())
                   given.starFile.reset();
               else
                   given.starFile = file[0];
           },
           "Field stars on the chart: the built-in bright field, and the stars of the CSV file "
           "FILE too (implies --precise)")
        ->expected(0, 1)
        ->type_name("[FILE]");
    app.add_option_function<std::string>(
           "--star-limit",
           [&given](const std::string& magnitude) {
               given.starLimit = parseFiniteNumber(magnitude);
           },
           "The faintest magnitude of the field stars shown (default 17)")
        ->type_name("MAG")
        ->check(finiteNumber);
    app.add_option_function<std::string>(
           "--focal-length",
           [&given](const std::string& millimetres) {
               given.focalLength = parseFiniteNumber(millimetres);
           },
           "The telescope's focal length in mm, where the eyepiece view (key E) starts "
           "(default 2032)")
        ->type_name("MM")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                const std::optional<double> mm = parseFiniteNumber(text);
                return mm && *mm >= minFocalLength && *mm <= maxFocalLength
                           ? ""
                           : "'" + text + "' is not a focal length from 1 to 1000000 mm";
            },
            ""));
}

bool runSettings(const Settings& given, bool noConfig, Settings& settings, std::string& problem) {
    // Set first, so that the early returns leave the command line's values in place. Only a file
    // that is present but bad makes the result false.
    settings = given;
    if (noConfig)
        return true;
    const std::string path = settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (path.empty())
        return true;  // no place for a settings file
    Settings file;
    switch (readSettingsFile(path, file, problem)) {
        case SettingsFileRead::absent:
            return true;
        case SettingsFileRead::read:
            // With rate = 30 in the file, --rate 100 gives 100, and no --rate gives 30.
            settings = overlaid(file, given);
            return true;
        case SettingsFileRead::bad:
            break;
    }
    return false;
}

int writeConfigCommand(const Settings& settings) {
    const std::string path = settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    // The message for an empty path, set ahead; a failing writeSettingsFile puts its own in its
    // place.
    std::string problem = "cannot write the settings file: neither XDG_CONFIG_HOME nor HOME is set";
    if (path.empty() || !writeSettingsFile(path, settings, problem)) {
        std::cerr << "uranus-finder: " << problem << "\n";
        return 1;
    }
    std::cout << "uranus-finder: wrote " << path << "\n";
    return 0;
}

// stars, starFile, starLimit and site are not handed over here, so the caller has to deal with
// them.
void applySettings(const Settings& settings, AppState& state, WindowOptions& window,
                   StartRequest& request) {
    // 0 stands for no scale given; it cannot clash with a user's value, since the smallest
    // accepted is 1.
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
