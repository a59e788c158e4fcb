#include "settings/settings_options.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "data/constants.h"
#include "settings/settings_file.h"

namespace uf {

void addSettingOptions(CLI::App& app, Settings& given, CLI::Option* start) {
    std::vector<const SettingRow*> rows;
    for (const SettingRow& row : settingRows) {
        if (row.addOption != nullptr)
            rows.push_back(&row);
    }
    std::sort(rows.begin(), rows.end(),
              [](const SettingRow* a, const SettingRow* b) { return a->helpPlace < b->helpPlace; });
    for (const SettingRow* row : rows)
        row->addOption(app, given, start);
}

bool runSettings(const Settings& given, bool noConfig, Settings& settings, std::string& problem) {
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
            settings = overlaid(file, given);
            return true;
        case SettingsFileRead::bad:
            break;
    }
    return false;
}

int writeConfigCommand(const Settings& settings) {
    const std::string path = settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    std::string problem = "cannot write the settings file: neither XDG_CONFIG_HOME nor HOME is set";
    if (path.empty() || !writeSettingsFile(path, settings, problem)) {
        std::cerr << "uranus-finder: " << problem << "\n";
        return 1;
    }
    std::cout << "uranus-finder: wrote " << path << "\n";
    return 0;
}

}  // namespace uf
