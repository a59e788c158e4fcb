#pragma once
// The settings on the command line, and what the settings of a run do to it.
#include <string>

#include "platform/file_lock.h"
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

// Takes the lock of the settings file for a --write-config (its folder made when there is
// none), so that the file read by runSettings and the file written by writeConfigCommand are
// one: two --write-config at once then keep both changes. Returns false with the problem when
// the lock cannot be taken; true, holding nothing, when there is no place for the file.
bool lockSettingsFile(FileLock& lock, std::string& problem);

// --write-config: writes settings into the settings file and says where on standard output.
// A star file given on this command line (`given`) must read as one, with a name of UTF-8 that
// the file can hold. Returns the exit status: 0 written, 1 when it cannot be written, 2 for a
// star file that cannot be stored (the reason on standard error).
int writeConfigCommand(const Settings& settings, const Settings& given);

// The telescope of a report's --telescope NAME|FL_MM,APERTURE_MM: a [[telescope]] table of the
// settings file (none with noConfig) or the values given, and the file's seeing_arcsec. Returns
// "" with `choice` filled, or the problem (the file's, or an unknown name with the names there
// are).
std::string reportTelescope(const std::string& value, bool noConfig, EquipmentChoice& choice);

// Adds --telescope NAME|FL_MM,APERTURE_MM to a report's command line, storing its value in
// `value`.
CLI::Option* addReportTelescopeOption(CLI::App& app, std::string& value, const std::string& help);
}  // namespace uf
