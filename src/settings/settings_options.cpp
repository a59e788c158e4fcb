/*
 * Connects the settings rows to the command line and carries out what a run does with its
 * settings. CLI11 fills a record with what the user gave, and runSettings lays that record over
 * the one read from the settings file. To change the file, the caller takes the lock first, then
 * reads with runSettings, then calls writeConfigCommand, holding the lock throughout. Reports use
 * the same path through reportTelescope, but keep only the telescope, the seeing and the equipment
 * tables.
 */
#include "settings/settings_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "data/constants.h"
#include "numbers/decimal_conversion.h"
#include "numbers/message_text.h"
#include "platform/atomic_file.h"
#include "platform/star_file_input.h"
#include "settings/settings_file.h"

namespace uf {

// The options keep references to the given record and write to it when CLI11 parses, after this
// function has returned, so the record must outlive the parsing.
void addSettingOptions(CLI::App& app, Settings& given, CLI::Option* start) {
    std::vector<const SettingRow*> rows;
    for (const SettingRow& row : settingRows) {
        if (row.addOption != nullptr)
            rows.push_back(&row);
    }
    // The rows stand in the order of the written file, while --help lists options in the order
    // they are added. Pointers are sorted so that settingRows itself keeps its order.
    std::sort(rows.begin(), rows.end(),
              [](const SettingRow* a, const SettingRow* b) { return a->helpPlace < b->helpPlace; });
    for (const SettingRow* row : rows)
        row->addOption(app, given, start);
    app.add_option_function<std::string>(
           "--camera-rotation",
           [&given](const std::string& degrees) {
               given.cameraRotation = parseFiniteNumber(degrees);
           },
           "The position angle (north through east) of the camera's up direction, over that of "
           "its [[camera]] table")
        ->type_name("DEG")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // An empty string tells CLI11 that the value is good. The check runs before the
                // callback above, so the callback sees only text that parses.
                return parseFiniteNumber(text) ? "" : "'" + text + "' is not a finite number";
            },
            ""));
}

bool runSettings(const Settings& given, bool noConfig, Settings& settings, std::string& problem) {
    // Set first, because each return below that uses no file needs exactly the command line's
    // values.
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
            // The command line wins value by value: with rate = 30 and night = true in the file,
            // --rate 120 gives 120 and night stays on.
            settings = overlaid(file, given);
            return true;
        case SettingsFileRead::bad:
            break;
    }
    return false;
}

bool lockSettingsFile(FileLock& lock, std::string& problem) {
    const std::string path = settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (path.empty())
        return true;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // The folder must exist before the lock is taken, as on a first run there may be none yet.
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    if (error) {
        problem = "cannot write " + messageText(path) + ": " + error.message();
        return false;
    }
    // The caller's lock object holds the lock, so it has to live until the file has been written.
    return lock.lock(path, problem);
}

int writeConfigCommand(const Settings& settings, const Settings& given) {
    // Checks only a star file named on this command line; one that comes from the settings file is
    // not read again here. The stars themselves are discarded.
    if (given.starFile) {
        // Stored only when it reads, and by a name the settings file (UTF-8) can hold.
        std::string error;
        std::vector<CatalogueStar> stars;
        if (!isUtf8(*given.starFile))
            error = "the star file's name \"" + messageText(*given.starFile) +
                    "\" is not UTF-8, which the settings file cannot hold";
        else
            readStarFile(*given.starFile, stars, error);
        if (!error.empty()) {
            std::cerr << "uranus-finder: --stars: " << error << " (nothing written)\n";
            return 2;
        }
    }
    const std::string path = settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    // The message for an empty path, set beforehand; writeSettingsFile puts its own in its place
    // when the writing fails.
    std::string problem = "cannot write the settings file: neither XDG_CONFIG_HOME nor HOME is set";
    // Counted before the write, since afterwards the path names a new file that the old links do
    // not share.
    const std::uintmax_t otherNames = path.empty() ? 0 : otherHardLinks(path);
    if (path.empty() || !writeSettingsFile(path, settings, problem)) {
        std::cerr << "uranus-finder: " << problem << "\n";
        return 1;
    }
    std::cout << "uranus-finder: wrote " << path;
    // The file is replaced whole under its own name; other hard links to it keep the old file.
    if (otherNames == 1)
        std::cout << " (its other hard link keeps the old settings)";
    else if (otherNames > 1)
        std::cout << " (its " << otherNames << " other hard links keep the old settings)";
    std::cout << "\n";
    return 0;
}

std::string reportTelescope(const std::string& value, bool noConfig, EquipmentChoice& choice) {
    Settings given;
    // Given as if from the command line, so it takes precedence over the file's default telescope,
    // while the file's tables remain there to look a name up in.
    given.telescope = value;
    Settings settings;
    std::string problem;
    if (!runSettings(given, noConfig, settings, problem))
        return problem;
    // The telescope alone: the file's default eyepiece or camera are the chart's.
    Settings telescopeOnly;
    telescopeOnly.telescope = settings.telescope;
    telescopeOnly.seeing = settings.seeing;
    telescopeOnly.equipment = settings.equipment;
    return chooseEquipment(telescopeOnly, choice);
}

CLI::Option* addReportTelescopeOption(CLI::App& app, std::string& value, const std::string& help) {
    return app.add_option("--telescope", value, help)
        ->type_name("NAME|FL_MM,APERTURE_MM")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // Only the form of the text can be checked while parsing, as no tables are at
                // hand; whether a named telescope exists shows later, in reportTelescope.
                const std::string problem = equipmentValueProblem("telescope", text);
                return problem.empty() ? "" : "'" + text + "' " + problem;
            },
            ""));
}

}  // namespace uf
