#pragma once
// The settings on the command line, and what the settings of a run do to it.
#include <string>

#include "settings/settings.h"  // Settings, and CLI::App and CLI::Option declared

namespace uf {

// Adds the options of the settings rows to app, in their help places: --window-scale, --rate,
// --mirror, --south-up (which needs `start`), --rotate, --night, --precise, --stars,
// --star-limit and --focal-length. Each stores its value in `given` when it is on the
// command line, so that `given` holds exactly what the command line sets.
void addSettingOptions(CLI::App& app, Settings& given, CLI::Option* start);

// The settings of a run: those of the settings file (none with noConfig, or when there is no
// file) with those `given` on the command line put over them. Returns false with the problem
// (file, line, what) when the file cannot be read or holds what is not a setting.
bool runSettings(const Settings& given, bool noConfig, Settings& settings, std::string& problem);

// --write-config: writes settings into the settings file and says where on standard output.
// Returns the exit status: 0 written, 1 when it cannot be written (the reason on standard
// error).
int writeConfigCommand(const Settings& settings);
}  // namespace uf
