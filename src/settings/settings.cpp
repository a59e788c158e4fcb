#include "settings/settings.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "cli/site_option.h"

namespace uf {
namespace {

template <typename T>
void takeGiven(std::optional<T>& into, const std::optional<T>& given) {
    if (given.has_value())
        into = given;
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
        settings.starFile = commandLine.starFile;
    }
    takeGiven(settings.starLimit, commandLine.starLimit);
    takeGiven(settings.site, commandLine.site);
    takeGiven(settings.focalLength, commandLine.focalLength);
    return settings;
}

std::string siteProblem(std::string_view site) {
    // The same reading as the --site option of the ephemeris and tonight commands.
    std::string problem;
    return parseSite(std::string(site), problem) ? "" : problem;
}

}  // namespace uf
