#pragma once
// The settings file: a TOML file of the keys of settingRows, read at every start and written by
// --write-config.
#include <cstddef>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace uf {

// Where the settings file is: $XDG_CONFIG_HOME/uranus-finder/config.toml, or, when
// XDG_CONFIG_HOME is unset, empty or not an absolute path, $HOME/.config/uranus-finder/
// config.toml. Given the two variables' values (nullptr when unset); "" when neither gives a
// place.
std::string settingsFilePath(const char* xdgConfigHome, const char* home);

enum class SettingsFileRead {
    absent,  // there is no file: no settings, no error
    read,    // the file's settings are in `settings`
    bad,     // the file cannot be read or holds what is not a setting: `problem` says where
};

// The largest settings file read, in bytes: a written file has about 2 kB.
inline constexpr std::size_t settingsFileLimit = 4 * 1024 * 1024;

// Reads the file at path into settings. A problem reads "PATH:LINE: what is wrong" (or
// "cannot read PATH: why"). A star file named relative to the file is taken from its folder.
SettingsFileRead readSettingsFile(const std::string& path, Settings& settings,
                                  std::string& problem);

// The settings of the text of a settings file at path (which names it in problems and gives the
// folder a star file is taken from), as readSettingsFile reads them.
bool parseSettingsText(std::string_view text, const std::string& path, Settings& settings,
                       std::string& problem);

// The text of a settings file that holds `settings`: a comment on each key, the key with its
// value, the default for what `settings` does not hold, and the keys that have no default
// commented out with an example value.
std::string settingsFileText(const Settings& settings);

// Writes settingsFileText(settings) at path, making its folder when there is none. Returns false
// with the problem ("cannot write PATH: why") when it cannot.
bool writeSettingsFile(const std::string& path, const Settings& settings, std::string& problem);

}  // namespace uf
