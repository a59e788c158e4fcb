#pragma once
// The observer's site on the command line: LAT,LON[,HEIGHT_M].
#include <optional>
#include <string>

#include "sky/sun_and_site.h"

namespace uf {

// Given the text of --site: latitude (degrees, north positive, -90 to 90), longitude (degrees,
// east positive, -180 to 360) and optionally the height above sea level (metres, -500 to 10000),
// separated by commas. Returns the site, or nothing with the reason in `problem` (the end of a
// sentence that starts with the text).
std::optional<Site> parseSite(const std::string& text, std::string& problem);

}  // namespace uf
