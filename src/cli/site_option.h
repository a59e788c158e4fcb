#pragma once
// The observer's site on the command line: LAT,LON[,HEIGHT_M].
#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>

#include "sky/sun_and_site.h"

namespace uf {

// The option's name, for the commands and the settings that name it.
inline constexpr const char* siteOptionName = "--site";

// Given a command's CLI11 app, what to do with the text given (checked by `take`'s caller, or
// by a check added to the option returned) and the help's sentence of what the site is for;
// adds --site LAT,LON[,HEIGHT_M] and returns it.
CLI::Option* addSiteOption(CLI::App& app, std::function<void(const std::string&)> take,
                           const std::string& help);

// Given the text of --site: latitude (degrees, north positive, -90 to 90), longitude (degrees,
// east positive, -180 to 360) and optionally the height above sea level (metres, -500 to 10000),
// separated by commas. Returns the site, or nothing with the reason in `problem` (the end of a
// sentence that starts with the text).
std::optional<Site> parseSite(const std::string& text, std::string& problem);

}  // namespace uf
