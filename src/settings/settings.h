#pragma once
// The settings a user gives every night, from the command line and from the settings file
// ($XDG_CONFIG_HOME/uranus-finder/config.toml): a record of optional values, the one table of
// rows that ties each key of the file to its reader, writer, default and command-line option, and
// the limits both sides check.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "settings/equipment.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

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
    std::optional<bool> horizonDip;       // tonight --horizon-dip: the horizon below the level
    std::optional<double> focalLength;    // --focal-length MM, the telescope of the eyepiece view
    std::optional<bool> labels;           // --labels (on with --night)
    std::optional<bool> zenithUp;         // --zenith-up (needs a site)
    std::optional<bool> local;            // --local: times in the system's zone too
    // The equipment: each a name of the file's tables or an ad-hoc value (settings/equipment.h).
    std::optional<std::string> telescope;  // --telescope, default_telescope
    std::optional<std::string> eyepiece;   // --eyepiece, default_eyepiece
    std::optional<std::string> barlow;     // --barlow, default_barlow
    std::optional<std::string> camera;     // --camera, default_camera
    std::optional<double> cameraRotation;  // --camera-rotation (the command line only), degrees
    std::optional<double> seeing;          // seeing_arcsec, full width at half maximum
    EquipmentTables equipment;             // the file's [[telescope]] ... tables
};

// Limits of the numbers, the same on the command line and in the file.
inline constexpr int minWindowScale = 1;
inline constexpr int maxWindowScale = 16;
inline constexpr int minRate = 1;
inline constexpr int maxRate = 10000;
inline constexpr double minFocalLength = 1;        // mm
inline constexpr double maxFocalLength = 1000000;  // mm
inline constexpr double minSeeing = 0.1;           // arc seconds
inline constexpr double maxSeeing = 60;

// The defaults of the settings that have one: what a run uses when neither the command line nor
// the file gives a value.
inline constexpr int defaultRate = 60;
inline constexpr double defaultStarLimit = 17;  // magnitude

// A value of the settings file as its reader gets it: the TOML value's kind and content.
struct FileValue {
    enum class Kind { boolean, integer, floating, string, other };
    Kind kind = Kind::other;
    bool boolean = false;
    long long integer = 0;
    double floating = 0;
    std::string string;
    std::string folder;  // the settings file's folder, for file names given relative to it
};

// One setting, one row: everything the settings file and the command line do with it.
//
// To add a setting: a field in Settings (std::optional, commented with its option), then one row
// in settingRows (settings/setting_rows.cpp), where the written file's order is the rows' order;
// then the run that uses it reads the field (the chart program in interactive/chart_settings.cpp,
// the reports where they read the settings), taking the row's default when it is unset.
struct SettingRow {
    std::string_view key;      // the key in the file
    std::string_view option;   // the command-line option that gives it ("" for the file only)
    std::string_view comment;  // the comment above it in a written file (naming the option)
    // Given the file's value; stores it in `settings` and returns "", or returns the problem
    // ("KEY must be ...").
    std::string (*read)(const FileValue& value, Settings& settings);
    // Given the settings; returns the key's line in a written file: "key = value" with the
    // default where the settings hold nothing, or "# key = example" for a setting without one.
    std::string (*write)(const Settings& settings);
    // Puts the value of `given` (the command line), when it holds one, over that of `settings`.
    void (*overlay)(Settings& settings, const Settings& given);
    // Adds the option to the chart program's command line, storing what it gives in `given`;
    // `start` is --start, which some options need. Null for a setting the chart program takes
    // from the file alone or whose option another command adds (--site).
    void (*addOption)(CLI::App& app, Settings& given, CLI::Option* start);
    // Where the option stands in the chart program's --help, from 1 (0: not there).
    int helpPlace;
};

// Every setting, in the order the written file has them.
extern const std::array<SettingRow, 20> settingRows;

// The settings of `file` with every value that `commandLine` holds put in its place.
Settings overlaid(const Settings& file, const Settings& commandLine);

// Checks a site "LAT,LON[,HEIGHT_M]" as --site reads it (parseSite: latitude -90 ... 90, longitude
// -180 ... 360, height -500 ... 10000 m). Returns "" when it is one, otherwise the problem.
std::string siteProblem(std::string_view site);

}  // namespace uf
