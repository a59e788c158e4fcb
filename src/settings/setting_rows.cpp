// The rows of the settings: for each key its reader, writer, overlay and command-line option.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/site_option.h"
#include "data/constants.h"
#include "numbers/decimal_conversion.h"
#include "numbers/message_text.h"
#include "settings/settings.h"
#include "settings/toml_values.h"

namespace uf {
namespace {

namespace fs = std::filesystem;

// Passed as the bounds -anyNumber and anyNumber where a setting takes any finite value: infinity
// lies outside them, and readNumber's comparison refuses nan as well.
constexpr double anyNumber = 1.7976931348623157e308;  // the largest finite double

// Readers of the file's values. Each returns "" when the value is one, stored in `into`, or
// the problem.

std::string readBoolean(const FileValue& value, std::string_view key, std::optional<bool>& into) {
    // There is no conversion: the integer 1 or the string "true" is a problem here, not a true.
    if (value.kind != FileValue::Kind::boolean)
        return std::string(key) + " must be true or false";
    // Reached only once the value has passed, so a problem leaves `into` as it was; the readers
    // below keep the same rule.
    into = value.boolean;
    return "";
}

// A number of the file (an integer or a float) between low and high.
std::string readNumber(const FileValue& value, std::string_view key, std::string_view what,
                       double low, double high, std::optional<double>& into) {
    // Stays empty for a string, a boolean or another kind, so one test below covers both the wrong
    // kind and the wrong range.
    std::optional<double> number;
    // An integer is widened to a double, so `rotate = 90` and `rotate = 90.0` in the file mean the
    // same.
    if (value.kind == FileValue::Kind::integer)
        number = static_cast<double>(value.integer);
    else if (value.kind == FileValue::Kind::floating)
        number = value.floating;
    // The range is written as "not inside" because comparisons with nan are false: with bounds 0.1
    // and 60, nan fails `>= low` and is refused, where a test for `< low || > high` would let it
    // through. Both ends of the range are accepted. The has_value test comes first, as it guards
    // the dereferences after it.
    if (!number.has_value() || !(*number >= low && *number <= high))
        return std::string(key) + " must be " + std::string(what);
    // Stored as read: a value is refused when out of range, never clamped to the nearest bound.
    into = number;
    return "";
}

// A whole number of the file between low and high.
std::string readWhole(const FileValue& value, std::string_view key, int low, int high,
                      std::optional<int>& into) {
    // Built before the checks because both failures give the same message; with low 1 and high 16
    // it ends "must be a whole number from 1 to 16".
    const std::string problem = std::string(key) + " must be a whole number from " +
                                std::to_string(low) + " to " + std::to_string(high);
    // A float is refused even when its value is whole: 2.0 is a problem where 2 is not.
    if (value.kind != FileValue::Kind::integer)
        return problem;
    // The range is tested on the file's integer before it becomes an int, so a number too large
    // for an int is refused here and cannot turn into a different one in the cast.
    if (value.integer < low || value.integer > high)
        return problem;
    // The cast loses nothing, since low and high are ints and the value lies between them.
    into = static_cast<int>(value.integer);
    return "";
}

// The overlay of a single field: a value given on the command line wins over the file's, and an
// absent one leaves the file's in place. A row whose setting spans two fields, as stars does,
// needs an overlay of its own.
template <typename T>
void takeGiven(std::optional<T>& into, const std::optional<T>& given) {
    // Presence decides, not the value: a given rotate of 0 replaces a file's 90. The flag rows
    // store nothing but true, so leaving a flag out keeps a true of the file.
    if (given.has_value())
        into = given;
}

// A number that is finite ("nan" and "inf" are numbers to the parser).
const CLI::Validator finiteNumber(
    [](std::string& text) -> std::string {
        // CLI11 takes an empty string from a validator as success and other text as the error to
        // show. The check runs before the option's callback, so a callback that parses the same
        // text again gets a number.
        return parseFiniteNumber(text) ? "" : "'" + text + "' is not a finite number";
    },
    "");

// The row of a boolean setting, false by default, and its flag.
#define URANUS_FLAG_ROW(key, option, comment, field, help, place)                                 \
    SettingRow {                                                                                  \
        key, option, comment,                                                                     \
            [](const FileValue& value, Settings& s) { return readBoolean(value, key, s.field); }, \
            [](const Settings& s) {                                                               \
                return std::string(key) + " = " + booleanText(s.field.value_or(false));           \
            },                                                                                    \
            [](Settings& s, const Settings& given) { takeGiven(s.field, given.field); },          \
            [](CLI::App& app, Settings& given, CLI::Option*) {                                    \
                app.add_flag_callback(                                                            \
                    option, [&given] { given.field = true; }, help);                              \
            },                                                                                    \
            place                                                                                 \
    }

// The row of a chosen piece of equipment: the file's key naming the default, the option taking a
// name or an ad-hoc value.
#define URANUS_EQUIPMENT_ROW(key, tableKind, option, comment, field, help, typeName, place)     \
    SettingRow {                                                                                \
        key, option, comment,                                                                   \
            [](const FileValue& value, Settings& s) -> std::string {                            \
                if (value.kind != FileValue::Kind::string || value.string.empty())              \
                    return std::string(key) + " must be the name of a [[" tableKind "]] table"; \
                s.field = value.string;                                                         \
                return "";                                                                      \
            },                                                                                  \
            [](const Settings& s) {                                                             \
                return s.field ? std::string(key) + " = " + tomlString(*s.field)                \
                               : std::string("# ") + key + " = \"NAME\"";                       \
            },                                                                                  \
            [](Settings& s, const Settings& given) { takeGiven(s.field, given.field); },        \
            [](CLI::App& app, Settings& given, CLI::Option*) {                                  \
                app.add_option_function<std::string>(                                           \
                       option, [&given](const std::string& text) { given.field = text; }, help) \
                    ->type_name(typeName)                                                       \
                    ->check(CLI::Validator(                                                     \
                        [](std::string& text) -> std::string {                                  \
                            const std::string problem = equipmentValueProblem(tableKind, text); \
                            return problem.empty() ? "" : "'" + text + "' " + problem;          \
                        },                                                                      \
                        ""));                                                                   \
            },                                                                                  \
            place                                                                               \
    }

}  // namespace

// A row holds, in order, the key, the option name, the comment, the reader, the writer, the
// overlay, the function that adds the option, and a place number. The place is independent of the
// array's order: mirror comes first here with place 3, window_scale fifth with place 1. Places 1
// to 18 are each used once; a row that adds no option has nullptr and place 0. The overlay must
// not be null, as overlaid() calls it for each row. Keep the size equal to the number of rows: a
// larger size compiles, but leaves empty rows at the end.
const std::array<SettingRow, 20> settingRows = {{
    URANUS_FLAG_ROW(
        "mirror", "--mirror",
        "Mirror the chart left to right, as a star diagonal shows it (--mirror).", mirror,
        "Mirror the chart left to right, as a telescope with a star diagonal shows it", 3),
    {"south_up", "--south-up", "With --start: south up, 180 degrees added to rotate (--south-up).",
     [](const FileValue& value, Settings& s) { return readBoolean(value, "south_up", s.southUp); },
     [](const Settings& s) { return "south_up = " + booleanText(s.southUp.value_or(false)); },
     [](Settings& s, const Settings& given) { takeGiven(s.southUp, given.southUp); },
     [](CLI::App& app, Settings& given, CLI::Option* start) {
         // Written out in full because the flag macro ignores the `start` option it is handed.
         // With needs(start), CLI11 refuses --south-up when --start is absent; the file's south_up
         // key has no such condition in its reader.
         app.add_flag_callback(
                "--south-up", [&given] { given.southUp = true; },
                "With --start: south up (adds 180 to --rotate)")
             ->needs(start);
     },
     4},
    {"rotate", "--rotate",
     "The position angle that points up, degrees from north through east (--rotate).",
     [](const FileValue& value, Settings& s) {
         // The angle is kept as written and not brought into 0 to 360: 450 stays 450 and -90 stays
         // -90, so code that uses it must accept any finite angle.
         return readNumber(value, "rotate", "a finite number of degrees", -anyNumber, anyNumber,
                           s.rotate);
     },
     [](const Settings& s) { return "rotate = " + tomlFloat(s.rotate.value_or(0)); },
     [](Settings& s, const Settings& given) { takeGiven(s.rotate, given.rotate); },
     [](CLI::App& app, Settings& given, CLI::Option*) {
         // The option is taken as text so that parseFiniteNumber both checks it and reads it. The
         // callback assigns the parser's optional directly; without the check, a bad text would
         // leave given.rotate empty and the file's value would quietly stay in force.
         app.add_option_function<std::string>(
                "--rotate",
                [&given](const std::string& degrees) { given.rotate = parseFiniteNumber(degrees); },
                "Turn the chart so that the direction DEG degrees from north through east points "
                "up (0: north up)")
             ->type_name("DEG")
             ->check(finiteNumber);
     },
     5},
    URANUS_FLAG_ROW(
        "night", "--night", "A palette of pure reds in the window and in screenshots (--night).",
        night, "A palette of pure reds, in the window and in screenshots, for dark-adapted eyes",
        6),
    {"window_scale", "--window-scale",
     "Scale of the 640x480 picture in the window, 1 to 16 (--window-scale);\n"
     "unset: the largest that fits.",
     [](const FileValue& value, Settings& s) {
         // The same two bounds limit the command-line option below, so file and command line
         // accept the same scales.
         return readWhole(value, "window_scale", minWindowScale, maxWindowScale, s.windowScale);
     },
     [](const Settings& s) {
         // With no scale set, the line is written as a comment. Reading the file back then leaves
         // the setting unset, and the window still picks the largest scale that fits; an active
         // line would fix the scale.
         return s.windowScale ? "window_scale = " + std::to_string(*s.windowScale)
                              : std::string("# window_scale = 2");
     },
     [](Settings& s, const Settings& given) { takeGiven(s.windowScale, given.windowScale); },
     [](CLI::App& app, Settings& given, CLI::Option*) {
         // The callback stores the number without a test of its own; the Range check has refused
         // values outside the bounds before it runs.
         app.add_option_function<int>(
                "--window-scale", [&given](const int& scale) { given.windowScale = scale; },
                "Scale the 640x480 picture by this whole number (default: largest that fits)")
             ->type_name("N")
             ->check(CLI::Range(minWindowScale, maxWindowScale));
     },
     1},
    {"rate", "--rate", "Animation passes per second in the window, 1 to 10000 (--rate).",
     [](const FileValue& value, Settings& s) {
         // A whole number is required, so a rate such as 59.94 is refused.
         return readWhole(value, "rate", minRate, maxRate, s.rate);
     },
     [](const Settings& s) { return "rate = " + std::to_string(s.rate.value_or(defaultRate)); },
     [](Settings& s, const Settings& given) { takeGiven(s.rate, given.rate); },
     [](CLI::App& app, Settings& given, CLI::Option*) {
         // The default in the help is plain text, separate from the defaultRate that the writer
         // uses; a change of one needs the same change in the other.
         app.add_option_function<int>(
                "--rate", [&given](const int& rate) { given.rate = rate; },
                "Animation passes per second in the window (default 60)")
             ->type_name("N")
             ->check(CLI::Range(minRate, maxRate));
     },
     2},
    URANUS_FLAG_ROW("precise", "--precise", "The satellites where the sky puts them (--precise).",
                    precise,
                    "The precise reading, each satellite within a pixel: the planet from VSOP87, "
                    "fresh every pass, and the satellite theory corrected (without it: the "
                    "chart's theory, up to 2\" off)",
                    7),
    {"stars", "--stars",
     "Field stars: true for the built-in field, or a CSV file of stars besides it,\n"
     "named from this file's folder (--stars).",
     [](const FileValue& value, Settings& s) -> std::string {
         // A boolean is a full answer about the stars, so a star file stored earlier is dropped:
         // true then means the built-in field alone.
         if (value.kind == FileValue::Kind::boolean) {
             s.stars = value.boolean;
             s.starFile.reset();
             return "";
         }
         // An empty name is refused because joining it to the folder below would give the folder
         // itself as the star file.
         if (value.kind != FileValue::Kind::string || value.string.empty())
             return "stars must be true, false or the name of a CSV file of stars";
         // Naming a file also turns the stars on; without this the writer would take the setting
         // for off and leave the name out.
         s.stars = true;
         // A relative name is joined to the settings file's folder: "../stars.csv" in a file in
         // /a/cfg becomes /a/stars.csv. An absolute name replaces the folder, as the path operator
         // / does. The normalising works on the text alone, so a file that does not exist is not
         // noticed here.
         s.starFile = (fs::path(value.folder) / fs::path(value.string)).lexically_normal();
         return "";
     },
     [](const Settings& s) {
         // Written as an absolute path: a name given on the command line is taken from the
         // folder the program runs in, a name in the file from the file's folder.
         if (s.starFile && s.stars.value_or(false))
             return "stars = " +
                    tomlString(fs::absolute(fs::path(*s.starFile)).lexically_normal().string());
         // Reached with no star file or with the stars off. When the stars are off, a star file's
         // name is not written.
         return "stars = " + booleanText(s.stars.value_or(false));
     },
     [](Settings& s, const Settings& given) {
         // --stars with or without a file replaces the file's stars and star file together.
         if (given.stars.has_value()) {
             // Tested on `stars` alone and then both fields copied, even an empty starFile. With
             // takeGiven on each field, a bare --stars over a file's "a.csv" would keep a.csv
             // instead of choosing the built-in field.
             s.stars = given.stars;
             s.starFile = given.starFile;
         }
     },
     [](CLI::App& app, Settings& given, CLI::Option*) {
         // The vector together with expected(0, 1) lets --stars stand alone or take one name.
         app.add_option_function<std::vector<std::string>>(
                "--stars",
                [&given](const std::vector<std::string>& file) {
                    // Set with or without a name, because the overlay looks at given.stars to
                    // learn that the option was used.
                    given.stars = true;
                    // A missing name can be an empty list or one empty string; both mean the
                    // built-in field. A name is kept as typed, relative to the folder the program
                    // runs in, and is not joined to the settings file's folder.
                    if (file.empty() || file[0].empty())
                        given.starFile.reset();
                    else
                        given.starFile = file[0];
                },
                "Field stars on the chart: the built-in bright field, and the stars of the CSV "
                "file FILE too (implies --precise)")
             ->expected(0, 1)
             ->type_name("[FILE]");
     },
     8},
    {"star_limit", "--star-limit", "The faintest magnitude of the field stars (--star-limit).",
     [](const FileValue& value, Settings& s) {
         // Negative limits are accepted, since bright stars have negative magnitudes.
         return readNumber(value, "star_limit", "a finite magnitude", -anyNumber, anyNumber,
                           s.starLimit);
     },
     [](const Settings& s) {
         // An unset limit is written as an active line with the default, unlike window_scale: a
         // file written this way holds that number from then on, even if the default changes
         // later.
         return "star_limit = " + tomlFloat(s.starLimit.value_or(defaultStarLimit));
     },
     [](Settings& s, const Settings& given) { takeGiven(s.starLimit, given.starLimit); },
     [](CLI::App& app, Settings& given, CLI::Option*) {
         app.add_option_function<std::string>(
                "--star-limit",
                [&given](const std::string& magnitude) {
                    // The parser's optional is stored as it is; the finiteNumber check on this
                    // option ensures that it holds a value.
                    given.starLimit = parseFiniteNumber(magnitude);
                },
                "The faintest magnitude of the field stars shown (default 17)")
             ->type_name("MAG")
             ->check(finiteNumber);
     },
     9},
    {"site", siteOptionName,
     "The observer's place \"LAT,LON[,HEIGHT_M]\": degrees north, degrees east,\n"
     "metres (--site).",
     [](const FileValue& value, Settings& s) -> std::string {
         // A separate test for the kind, so that a bare number or an array gets a message showing
         // the form expected instead of a parsing problem.
         if (value.kind != FileValue::Kind::string)
             return "site must be a string \"LAT,LON[,HEIGHT_M]\"";
         // siteProblem parses the text and keeps only the verdict, so the file's site passes the
         // same test as the value of --site.
         const std::string problem = siteProblem(value.string);
         if (!problem.empty())
             return "site \"" + messageText(value.string, messageValueLimit) + "\" " +
                    messageText(problem, 2 * messageValueLimit);
         // The text is stored, not the coordinates, so the writer can give it back as the observer
         // wrote it; code that needs the numbers has to parse it again.
         s.site = value.string;
         return "";
     },
     [](const Settings& s) {
         // There is no default place: unset, the line is a commented example, which reads back as
         // no site.
         return s.site ? "site = " + tomlString(*s.site) : std::string("# site = \"52.0,4.4,0\"");
     },
     [](Settings& s, const Settings& given) { takeGiven(s.site, given.site); },
     [](CLI::App& app, Settings& given, CLI::Option*) {
         // addSiteOption returns the option it adds, and the check is attached to that. The
         // callback stores the text unparsed, as the file's reader does.
         addSiteOption(
             app, [&given](const std::string& site) { given.site = site; },
             "The observer's place LAT,LON[,HEIGHT_M] (degrees north, degrees east, metres), "
             "for --zenith-up")
             ->check(CLI::Validator(
                 [](std::string& site) -> std::string {
                     // An empty problem means success both to siteProblem and to CLI11, but a real
                     // one gets the quoted value in front, so the two cases are told apart here.
                     const std::string problem = siteProblem(site);
                     return problem.empty() ? "" : "'" + site + "' " + problem;
                 },
                 ""));
     },
     12},
    {"horizon_dip", "--horizon-dip",
     "For tonight: the horizon lowered by the dip for the site's height, for a site\n"
     "that looks over the sea or a plain below it (--horizon-dip).",
     [](const FileValue& value, Settings& s) {
         // This row serves the file only: it is read, written and overlaid like the others, but
         // the nullptr and the 0 at its end mean that it adds no option, although it names one.
         return readBoolean(value, "horizon_dip", s.horizonDip);
     },
     [](const Settings& s) { return "horizon_dip = " + booleanText(s.horizonDip.value_or(false)); },
     [](Settings& s, const Settings& given) { takeGiven(s.horizonDip, given.horizonDip); }, nullptr,
     0},
    {"focal_length_mm", "--focal-length",
     "The telescope's focal length in mm, where the eyepiece view (key E) starts\n"
     "(--focal-length).",
     [](const FileValue& value, Settings& s) {
         // The limits in the message are text, not built from minFocalLength and maxFocalLength,
         // and the option's check below repeats them; change the constants and both messages
         // together.
         return readNumber(value, "focal_length_mm", "a focal length from 1 to 1000000 mm",
                           minFocalLength, maxFocalLength, s.focalLength);
     },
     [](const Settings& s) {
         // The default is written out when the setting is unset, so the file shows the focal
         // length in use.
         return "focal_length_mm = " +
                tomlFloat(s.focalLength.value_or(defaultTelescopeFocalLength));
     },
     [](Settings& s, const Settings& given) { takeGiven(s.focalLength, given.focalLength); },
     [](CLI::App& app, Settings& given, CLI::Option*) {
         app.add_option_function<std::string>(
                "--focal-length",
                [&given](const std::string& millimetres) {
                    // Parsed a second time, as the check keeps no number; it has already refused
                    // text for which this would be empty.
                    given.focalLength = parseFiniteNumber(millimetres);
                },
                "The telescope's focal length in mm, where the eyepiece view (key E) starts "
                "(default 2032)")
             ->type_name("MM")
             ->check(CLI::Validator(
                 [](std::string& text) -> std::string {
                     // Empty when the text is not a finite number, so `mm &&` has to come before
                     // the dereferences in the next line.
                     const std::optional<double> mm = parseFiniteNumber(text);
                     // One message covers both failures: "abc" and "0" are alike reported as not
                     // being a focal length in the range. This is why finiteNumber is not used
                     // here.
                     return mm && *mm >= minFocalLength && *mm <= maxFocalLength
                                ? ""
                                : "'" + text + "' is not a focal length from 1 to 1000000 mm";
                 },
                 ""));
     },
     13},
    URANUS_FLAG_ROW("labels", "--labels",
                    "Each satellite's initial beside its marker, and the observer's panel\n"
                    "(--labels; on with --night).",
                    labels,
                    "Each satellite's initial beside its marker; the side panel shows the step, "
                    "the pause, the clock, and each satellite's separation and position angle "
                    "(on with --night)",
                    10),
    URANUS_FLAG_ROW("zenith_up", "--zenith-up",
                    "Turn the chart every pass so that the zenith is up, as an alt-azimuth\n"
                    "telescope shows it; needs site (--zenith-up).",
                    zenithUp,
                    "Turn the chart every pass so that the zenith points up (with --south-up: "
                    "down), as an alt-azimuth telescope shows the field; --rotate adds to it; "
                    "needs --site or the settings file's site",
                    11),
    URANUS_FLAG_ROW("local", "--local",
                    "Times in the system's time zone (TZ): the labelled chart's instant as well\n"
                    "as in UT, and the tables of tonight and ephemeris (--local).",
                    local,
                    "With --labels: the instant shown in the system's time zone (TZ) as well as "
                    "in UT",
                    14),
    URANUS_EQUIPMENT_ROW(
        "default_telescope", "telescope", "--telescope",
        "The telescope of every night: the name of a [[telescope]] table below\n"
        "(--telescope).",
        telescope,
        "The telescope: the name of a [[telescope]] table of the settings file, or "
        "its focal length and aperture in mm; its mirror, south_up and zenith_up "
        "set the orientation",
        "NAME|FL_MM,APERTURE_MM", 15),
    URANUS_EQUIPMENT_ROW("default_eyepiece", "eyepiece", "--eyepiece",
                         "The eyepiece the chart opens with: the name of an [[eyepiece]] table\n"
                         "(--eyepiece).",
                         eyepiece,
                         "Open the chart scaled to this eyepiece's true field, with its field "
                         "circle: the name of an [[eyepiece]] table, or its focal length in mm and "
                         "apparent field in degrees",
                         "NAME|FL_MM,AFOV_DEG", 16),
    URANUS_EQUIPMENT_ROW("default_barlow", "barlow", "--barlow",
                         "The Barlow lens or reducer in use: the name of a [[barlow]] table\n"
                         "(--barlow).",
                         barlow,
                         "A Barlow lens (or a reducer below 1) multiplying the focal length: the "
                         "name of a [[barlow]] table, or the factor",
                         "NAME|FACTOR", 17),
    URANUS_EQUIPMENT_ROW("default_camera", "camera", "--camera",
                         "The camera whose sensor frame the chart shows: the name of a [[camera]]\n"
                         "table (--camera).",
                         camera,
                         "Show this camera's sensor frame at its true size and position angle: the "
                         "name of a [[camera]] table, or its width and height in pixels and pixel "
                         "size in micrometres",
                         "NAME|WIDTH_PX,HEIGHT_PX,PIXEL_UM", 18),
    {"seeing_arcsec", "",
     "The seeing, full width at half maximum in arc seconds, for which satellites a\n"
     "telescope shows.",
     [](const FileValue& value, Settings& s) {
         // The empty option name and the nullptr at the row's end make this a setting without a
         // command-line option of its own. The phrase given here completes "seeing_arcsec must
         // be", hence its start with "from".
         return readNumber(value, "seeing_arcsec", "from 0.1 to 60 arc seconds", minSeeing,
                           maxSeeing, s.seeing);
     },
     [](const Settings& s) {
         // Falls back on the same defaultSeeingArcsec that an EquipmentChoice starts with, so
         // writing out an unset seeing does not alter it.
         return "seeing_arcsec = " + tomlFloat(s.seeing.value_or(defaultSeeingArcsec));
     },
     [](Settings& s, const Settings& given) { takeGiven(s.seeing, given.seeing); }, nullptr, 0},
}};

}  // namespace uf
