/*
 * Adds the site option to a command and, as a separate step, turns its text into a Site. The
 * option hands the raw text to the callback, so format and ranges are checked only where parseSite
 * is called.
 */
#include "cli/site_option.h"

#include <utility>
#include <vector>

#include "numbers/decimal_conversion.h"

namespace uf {

CLI::Option* addSiteOption(CLI::App& app, std::function<void(const std::string&)> take,
                           const std::string& help) {
    return app.add_option_function<std::string>(siteOptionName, std::move(take), help)
        ->type_name("LAT,LON[,HEIGHT_M]");
}

std::optional<Site> parseSite(const std::string& text, std::string& problem) {
    // Starts with one empty part and keeps empty ones, so "51.5," gives two parts and fails below
    // as a number, not as a count.
    std::vector<std::string> parts{""};
    for (const char c : text) {
        if (c == ',') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    if (parts.size() < 2 || parts.size() > 3) {
        problem = "is not LAT,LON or LAT,LON,HEIGHT_M";
        return std::nullopt;
    }
    std::vector<double> values;
    for (const std::string& part : parts) {
        // Blanks are refused too, as in "51, 0". NaN must stop here, since it would pass each
        // range comparison below.
        const std::optional<double> value = parseFiniteNumber(part);
        if (!value) {
            problem = "is not LAT,LON or LAT,LON,HEIGHT_M: '" + part + "' is not a number";
            return std::nullopt;
        }
        values.push_back(*value);
    }
    Site site{values[0], values[1], values.size() == 3 ? values[2] : 0.0};
    if (site.latitudeDeg < -90 || site.latitudeDeg > 90) {
        problem = "has a latitude outside -90 to 90 degrees";
        return std::nullopt;
    }
    if (site.longitudeDeg < -180 || site.longitudeDeg > 360) {
        problem = "has a longitude outside -180 to 360 degrees";
        return std::nullopt;
    }
    // Folds east longitudes past 180 to negative ones: 200 becomes -160 and 360 becomes 0, while
    // 180 stays.
    if (site.longitudeDeg > 180) {
        site.longitudeDeg -= 360;
    }
    if (site.heightM < -500 || site.heightM > 10000) {
        problem = "has a height outside -500 to 10000 metres";
        return std::nullopt;
    }
    return site;
}

}  // namespace uf
