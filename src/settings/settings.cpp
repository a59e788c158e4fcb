#include "settings/settings.h"

#include "cli/site_option.h"

namespace uf {
Settings overlaid(const Settings& file, const Settings& commandLine) {
    Settings settings = file;
    for (const SettingRow& row : settingRows)
        row.overlay(settings, commandLine);
    if (commandLine.cameraRotation)
        settings.cameraRotation = commandLine.cameraRotation;
    return settings;
}

std::string siteProblem(std::string_view site) {
    // The same reading as the --site option of the ephemeris and tonight commands.
    std::string problem;
    return parseSite(std::string(site), problem) ? "" : problem;
}

}  // namespace uf
