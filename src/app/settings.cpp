/*
 * Merges two sets of optional settings, the command line winning over the file, and checks the
 * text of an observing site. The merge works on a copy and leaves both inputs as they were. The
 * site check returns an empty text for a good site and otherwise the words that describe the
 * problem.
 */
#include "app/settings.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace uf {
namespace {

template <typename T>
void takeGiven(std::optional<T>& into, const std::optional<T>& given) {
    // Tests presence, not truth, so a given false or 0 still replaces the file's value.
    if (given.has_value())
        into = given;
}

// The numbers of a comma-separated list; false when an item is not a finite number.
bool readNumbers(std::string_view text, std::vector<double>& numbers) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // strtod needs a terminated string, which a view need not be. A trailing comma leaves an
        // empty last item, so "52,4.5," is refused.
        const std::string item(text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        char* end = nullptr;
        const double value = std::strtod(item.c_str(), &end);
        if (item.empty() || end != item.c_str() + item.size() || !std::isfinite(value))
            return false;
        numbers.push_back(value);
        if (comma == std::string_view::npos)
            return true;
        start = comma + 1;
    }
}

}  // namespace

Settings overlaid(const Settings& file, const Settings& commandLine) {
    Settings settings = file;
    takeGiven(settings.mirror, commandLine.mirror);
    takeGiven(settings.southUp, commandLine.southUp);
    takeGiven(settings.rotate, commandLine.rotate);
    takeGiven(settings.night, commandLine.night);
    takeGiven(settings.windowScale, commandLine.windowScale);
    takeGiven(settings.rate, commandLine.rate);
    takeGiven(settings.precise, commandLine.precise);
    if (commandLine.stars.has_value()) {
        // --stars with or without a file replaces the file's stars and star file together.
        settings.stars = commandLine.stars;
        // Copied even when no file was given, so that --stars alone drops the star file of the
        // settings file.
        settings.starFile = commandLine.starFile;
    }
    takeGiven(settings.starLimit, commandLine.starLimit);
    takeGiven(settings.site, commandLine.site);
    takeGiven(settings.focalLength, commandLine.focalLength);
    return settings;
}

std::string siteProblem(std::string_view site) {
    std::vector<double> numbers;
    if (!readNumbers(site, numbers) || numbers.size() < 2 || numbers.size() > 3)
        return "is not LAT,LON or LAT,LON,HEIGHT_M";
    if (!(numbers[0] >= -90 && numbers[0] <= 90))
        return "has a latitude outside -90 to 90 degrees";
    // Both ways of counting longitude pass: -4.5 and 355.5 are the same meridian. A height needs
    // only to be finite.
    if (!(numbers[1] >= -180 && numbers[1] <= 360))
        return "has a longitude outside -180 to 360 degrees";
    return "";
}

}  // namespace uf
