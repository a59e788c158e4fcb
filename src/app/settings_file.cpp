/*
 * Reads the TOML settings file into a Settings record and writes such a record back as a commented
 * file. On reading, the text is checked for its characters and parsed, then the top-level entries
 * go one by one to readSetting, which fills a local record; the caller's record is replaced only
 * when no entry is refused. On writing, settingsFileText walks settingKeys and asks valueLine for
 * the line of each key. The key names therefore stand in settingKeys, readSetting and valueLine,
 * and a new key needs all three.
 */
#include "app/settings_file.h"

#include <toml++/toml.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/toml_characters.h"
#include "data/constants.h"
#include "numbers/decimal_conversion.h"
#include "numbers/message_text.h"
#include "platform/atomic_file.h"
#include "platform/input_file.h"

namespace uf {
namespace {

namespace fs = std::filesystem;

constexpr const char* fileHeading =
    "# uranus-finder settings, read at every start; --no-config ignores them, and an\n"
    "# option on the command line overrides its setting here. Written by\n"
    "# uranus-finder --write-config; a line starting with # is a comment.\n";

// Given a value of the file; returns "" when it is a boolean, stored in into, or the problem.
std::string readBoolean(const toml::node& node, std::string_view key, std::optional<bool>& into) {
    if (!node.is_boolean())
        return std::string(key) + " must be true or false";
    into = node.as_boolean()->get();
    return "";
}

// A number of the file (an integer or a float) between low and high.
std::string readNumber(const toml::node& node, std::string_view key, std::string_view what,
                       double low, double high, std::optional<double>& into) {
    std::optional<double> value;
    if (node.is_integer())
        value = static_cast<double>(node.as_integer()->get());
    else if (node.is_floating_point())
        value = node.as_floating_point()->get();
    // A negated range test, because TOML has nan: comparisons with it are false, so nan is refused
    // here, while *value < low || *value > high would let it through.
    if (!value.has_value() || !(*value >= low && *value <= high))
        return std::string(key) + " must be " + std::string(what);
    into = value;
    return "";
}

// A whole number of the file between low and high.
std::string readWhole(const toml::node& node, std::string_view key, int low, int high,
                      std::optional<int>& into) {
    const std::string problem = std::string(key) + " must be a whole number from " +
                                std::to_string(low) + " to " + std::to_string(high);
    // A float is refused even when it is whole: rate = 60 is taken, rate = 60.0 is not.
    if (!node.is_integer())
        return problem;
    const std::int64_t value = node.as_integer()->get();
    // Compared as 64 bits, before the cast: 4294967298 cut to 32 bits would be 2 and pass as a
    // window scale.
    if (value < low || value > high)
        return problem;
    into = static_cast<int>(value);
    return "";
}

// Given a key of the file and its value, and the folder of the file; stores the setting and
// returns "", or returns the problem.
std::string readSetting(std::string_view key, const toml::node& node, const fs::path& folder,
                        Settings& settings) {
    // Used as both limits, it turns the range test of readNumber into a test for finite numbers:
    // inf lies beyond it.
    constexpr double anyNumber = 1.7976931348623157e308;  // the largest finite double
    if (key == "mirror")
        return readBoolean(node, key, settings.mirror);
    if (key == "south_up")
        return readBoolean(node, key, settings.southUp);
    if (key == "rotate")
        return readNumber(node, key, "a finite number of degrees", -anyNumber, anyNumber,
                          settings.rotate);
    if (key == "night")
        return readBoolean(node, key, settings.night);
    if (key == "window_scale")
        return readWhole(node, key, minWindowScale, maxWindowScale, settings.windowScale);
    if (key == "rate")
        return readWhole(node, key, minRate, maxRate, settings.rate);
    if (key == "precise")
        return readBoolean(node, key, settings.precise);
    if (key == "stars") {
        // Both forms set stars and starFile together: a boolean clears the file name, and a file
        // name turns the stars on.
        if (node.is_boolean()) {
            settings.stars = node.as_boolean()->get();
            settings.starFile.reset();
            return "";
        }
        if (!node.is_string() || node.as_string()->get().empty())
            return "stars must be true, false or the name of a CSV file of stars";
        settings.stars = true;
        // A relative name is joined to the file's folder, an absolute one replaces it. With the
        // folder /home/u/.config/uranus-finder, "../stars.csv" becomes /home/u/.config/stars.csv;
        // the normalising works on the text alone and does not ask whether the file exists.
        settings.starFile = (folder / fs::path(node.as_string()->get())).lexically_normal();
        return "";
    }
    if (key == "star_limit")
        return readNumber(node, key, "a finite magnitude", -anyNumber, anyNumber,
                          settings.starLimit);
    if (key == "site") {
        if (!node.is_string())
            return "site must be a string \"LAT,LON[,HEIGHT_M]\"";
        const std::string site = node.as_string()->get();
        const std::string problem = siteProblem(site);
        if (!problem.empty())
            return "site \"" + messageText(site, messageValueLimit) + "\" " +
                   messageText(problem, 2 * messageValueLimit);
        settings.site = site;
        return "";
    }
    if (key == "focal_length_mm")
        return readNumber(node, key, "a focal length from 1 to 1000000 mm", minFocalLength,
                          maxFocalLength, settings.focalLength);
    // parseSettingsText recognises this problem by its first words, "unknown key", so a new
    // wording has to be changed there too.
    return "unknown key '" + messageText(key, messageValueLimit) + "'";
}

std::string placeOf(const std::string& path, std::size_t line) {
    return messageText(path) + ":" + std::to_string(line) + ": ";
}

std::string placeOf(const std::string& path, const toml::source_region& source) {
    return placeOf(path, source.begin.line);
}

// A double as the shortest text that reads back to it, as a TOML float.
std::string tomlFloat(double x) {
    std::string number = shortestText(x);
    // Digits alone, such as 17, would be a TOML integer, so they become 17.0; a text with a point
    // or an exponent is a float already.
    if (number.find_first_of(".e") == std::string::npos)
        number += ".0";
    return number;
}

// A TOML basic string: quotes, backslashes and control characters escaped.
std::string tomlString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (code < 0x20 || code == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", code);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string booleanText(bool value) {
    return value ? "true" : "false";
}

// The line of one key: "key = value", or "# key = example" for a key without a value.
std::string valueLine(std::string_view key, const Settings& s) {
    const std::string name(key);
    if (key == "mirror")
        return name + " = " + booleanText(s.mirror.value_or(false));
    if (key == "south_up")
        return name + " = " + booleanText(s.southUp.value_or(false));
    if (key == "rotate")
        return name + " = " + tomlFloat(s.rotate.value_or(0));
    if (key == "night")
        return name + " = " + booleanText(s.night.value_or(false));
    // There is no fixed default to write here, so an unset scale gives a commented example, which
    // leaves the setting unset when the file is read again. The site is treated the same way; the
    // other keys get their default as a live value.
    if (key == "window_scale")
        return s.windowScale ? name + " = " + std::to_string(*s.windowScale) : "# " + name + " = 2";
    if (key == "rate")
        return name + " = " + std::to_string(s.rate.value_or(defaultRate));
    if (key == "precise")
        return name + " = " + booleanText(s.precise.value_or(false));
    if (key == "stars") {
        // Written as an absolute path: a name given on the command line is taken from the
        // folder the program runs in, a name in the file from the file's folder.
        if (s.starFile && s.stars.value_or(false))
            return name + " = " +
                   tomlString(fs::absolute(fs::path(*s.starFile)).lexically_normal().string());
        return name + " = " + booleanText(s.stars.value_or(false));
    }
    if (key == "star_limit")
        return name + " = " + tomlFloat(s.starLimit.value_or(defaultStarLimit));
    if (key == "site")
        return s.site ? name + " = " + tomlString(*s.site) : "# " + name + " = \"52.0,4.4,0\"";
    if (key == "focal_length_mm")
        return name + " = " + tomlFloat(s.focalLength.value_or(defaultTelescopeFocalLength));
    return "";
}

}  // namespace

// Gives "" when there is no folder to use. XDG_CONFIG_HOME counts only as an absolute path; when
// it is unset, empty or relative, HOME is used instead, so /home/u gives
// /home/u/.config/uranus-finder/config.toml.
std::string settingsFilePath(const char* xdgConfigHome, const char* home) {
    fs::path folder;
    if (xdgConfigHome != nullptr && fs::path(xdgConfigHome).is_absolute()) {
        folder = xdgConfigHome;
    } else if (home != nullptr && home[0] != '\0') {
        folder = fs::path(home) / ".config";
    } else {
        return "";
    }
    return (folder / "uranus-finder" / "config.toml").string();
}

// On success the whole of settings is replaced, not merged, so values it held before are lost. On
// failure it stays untouched and problem starts with the path and line.
bool parseSettingsText(std::string_view text, const std::string& path, Settings& settings,
                       std::string& problem) {
    std::size_t line = 0;
    const std::string characterProblem = tomlCharacterProblem(text, line);
    if (!characterProblem.empty()) {
        problem = placeOf(path, line) + characterProblem;
        return false;
    }
    toml::table table;
    try {
        table = toml::parse(text, std::string_view(path));
    } catch (const toml::parse_error& parseError) {
        problem = placeOf(path, parseError.source()) +
                  messageText(parseError.description(), 4 * messageValueLimit);
        return false;
    }
    std::error_code error;
    Settings read;
    // The folder is made absolute so that star file names do not depend on the folder the program
    // runs in. The overload with an error code reports a failure without throwing.
    const fs::path folder = fs::absolute(fs::path(path), error).parent_path();
    // The table is walked in the order of its sorted keys, not of the file's lines, so of two bad
    // entries the one reported need not be the upper one. A section such as [view] arrives as one
    // entry named view and is refused as an unknown key.
    for (auto&& [key, node] : table) {
        const std::string keyProblem = readSetting(key.str(), node, folder, read);
        if (!keyProblem.empty()) {
            // An unknown key is reported at the key, a bad value at the value, which can start on
            // a later line in the file than other parts of the entry.
            const bool unknown = keyProblem.rfind("unknown key", 0) == 0;
            problem = placeOf(path, unknown ? key.source() : node.source()) + keyProblem;
            return false;
        }
    }
    settings = read;
    return true;
}

SettingsFileRead readSettingsFile(const std::string& path, Settings& settings,
                                  std::string& problem) {
    std::string text, reason;
    switch (readInputFile(path, settingsFileLimit, text, reason)) {
        // A missing file is a result of its own, without a problem text, so that the caller can go
        // on without one.
        case InputFileRead::absent:
            return SettingsFileRead::absent;
        case InputFileRead::refused:
            problem = "cannot read " + messageText(path) + ": " + reason;
            return SettingsFileRead::bad;
        case InputFileRead::read:
            break;
    }
    return parseSettingsText(text, path, settings, problem) ? SettingsFileRead::read
                                                            : SettingsFileRead::bad;
}

std::string settingsFileText(const Settings& settings) {
    std::string text = fileHeading;
    for (const SettingKey& key : settingKeys) {
        text += '\n';
        // The comment's lines, each starting with "# ".
        std::string_view comment = key.comment;
        // Each pass takes one line with its line break; the last line has none and is added after
        // the loop. The window_scale comment has one break, so it takes one pass and then the
        // rest, "unset: the largest that fits."
        for (std::size_t end; (end = comment.find('\n')) != std::string_view::npos;
             comment.remove_prefix(end + 1)) {
            text += "# ";
            text += comment.substr(0, end + 1);
        }
        text += "# ";
        text += comment;
        text += '\n';
        text += valueLine(key.key, settings);
        text += '\n';
    }
    return text;
}

bool writeSettingsFile(const std::string& path, const Settings& settings, std::string& problem) {
    const fs::path file(path);
    std::error_code error;
    // A bare file name has no folder to create; error then stays clear and the write goes ahead.
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), error);
    if (error) {
        problem = "cannot write " + path + ": " + error.message();
        return false;
    }
    // Written beside the file and then put in its place, so that a failed write leaves the old
    // file whole.
    return writeTextFileAtomically(path, settingsFileText(settings), problem);
}

}  // namespace uf
