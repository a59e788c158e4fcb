#pragma once
// The settings a user gives every night, from the command line and from the settings file
// ($XDG_CONFIG_HOME/uranus-finder/config.toml): a record of optional values, the one table that
// ties each key of the file to its command-line option, and the limits both sides check.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace uf {

struct Settings {
    std::optional<bool> mirror;           // --mirror
    std::optional<bool> southUp;          // --south-up (with --start)
    std::optional<double> rotate;         // --rotate, degrees from north through east up
    std::optional<bool> night;            // --night
    std::optional<int> windowScale;       // --window-scale, 1 ... 16
    std::optional<int> rate;              // --rate, passes per second, 1 ... 10000
    std::optional<bool> precise;          // --precise
    std::optional<bool> stars;            // --stars
    std::optional<std::string> starFile;  // --stars FILE: a CSV file of stars besides the field
    std::optional<double> starLimit;      // --star-limit, magnitude
    std::optional<std::string> site;      // --site LAT,LON[,HEIGHT_M]: degrees, degrees, metres
    std::optional<double> focalLength;    // --focal-length MM, the telescope of the eyepiece view
};

// Limits of the numbers, the same on the command line and in the file.
inline constexpr int minWindowScale = 1;
inline constexpr int maxWindowScale = 16;
inline constexpr int minRate = 1;
inline constexpr int maxRate = 10000;
inline constexpr double minFocalLength = 1;        // mm
inline constexpr double maxFocalLength = 1000000;  // mm

// The defaults of the settings that have one: what a run uses when neither the command line nor
// the file gives a value.
inline constexpr int defaultRate = 60;
inline constexpr double defaultStarLimit = 17;  // magnitude

// One key of the settings file, the command-line option that gives the same setting ("" for
// none) and the comment above it in a written file (which names the option).
struct SettingKey {
    std::string_view key;
    std::string_view option;
    std::string_view comment;
};

// Every key of the file, in the order the written file has them.
inline constexpr std::array<SettingKey, 11> settingKeys = {{
    {"mirror", "--mirror",
     "Mirror the chart left to right, as a star diagonal shows it (--mirror)."},
    {"south_up", "--south-up", "With --start: south up, 180 degrees added to rotate (--south-up)."},
    {"rotate", "--rotate",
     "The position angle that points up, degrees from north through east (--rotate)."},
    {"night", "--night", "A palette of pure reds in the window and in screenshots (--night)."},
    {"window_scale", "--window-scale",
     "Scale of the 640x480 picture in the window, 1 to 16 (--window-scale);\n"
     "unset: the largest that fits."},
    {"rate", "--rate", "Animation passes per second in the window, 1 to 10000 (--rate)."},
    {"precise", "--precise", "The satellites where the sky puts them (--precise)."},
    {"stars", "--stars",
     "Field stars: true for the built-in field, or a CSV file of stars besides it,\n"
     "named from this file's folder (--stars)."},
    {"star_limit", "--star-limit", "The faintest magnitude of the field stars (--star-limit)."},
    {"site", "--site",
     "The observer's place \"LAT,LON[,HEIGHT_M]\": degrees north, degrees east,\n"
     "metres (--site)."},
    {"focal_length_mm", "--focal-length",
     "The telescope's focal length in mm, where the eyepiece view (key E) starts\n"
     "(--focal-length)."},
}};

// The settings of `file` with every value that `commandLine` holds put in its place.
Settings overlaid(const Settings& file, const Settings& commandLine);

// Checks a site "LAT,LON[,HEIGHT_M]" as --site reads it (parseSite: latitude -90 ... 90, longitude
// -180 ... 360, height -500 ... 10000 m). Returns "" when it is one, otherwise the problem.
std::string siteProblem(std::string_view site);

}  // namespace uf
