/*
 * Turns the text of a TOML settings file into a Settings record and back, both by way of
 * settingRows, so a new row needs no change here. Reading passes from the file's text through a
 * character check and the parser to the reader of each key's row; the first problem ends it and
 * leaves the caller's settings as they were. Writing builds the whole text in memory before it
 * touches the file.
 */
#include "settings/settings_file.h"

#include <toml++/toml.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "data/constants.h"
#include "numbers/decimal_conversion.h"
#include "numbers/message_text.h"
#include "platform/atomic_file.h"
#include "platform/input_file.h"
#include "settings/toml_characters.h"

namespace uf {
namespace {

namespace fs = std::filesystem;

// Each line must start with # and the last must end in a line break, or the written file would not
// parse.
constexpr const char* fileHeading =
    "# uranus-finder settings, read at every start; --no-config ignores them, and an\n"
    "# option on the command line overrides its setting here. Written by\n"
    "# uranus-finder --write-config; a line starting with # is a comment.\n";

// Given a key of the file and its value, and the folder of the file; stores the setting and
// returns "", or returns the problem.
std::string readSetting(std::string_view key, const toml::node& node, const fs::path& folder,
                        Settings& settings) {
    for (const SettingRow& row : settingRows) {
        if (row.key != key)
            continue;
        // Dates, arrays and tables match no branch below and keep Kind::other, which the rows'
        // readers refuse with their usual messages.
        FileValue value;
        if (node.is_boolean()) {
            value.kind = FileValue::Kind::boolean;
            value.boolean = node.as_boolean()->get();
        } else if (node.is_integer()) {
            value.kind = FileValue::Kind::integer;
            value.integer = node.as_integer()->get();
        } else if (node.is_floating_point()) {
            value.kind = FileValue::Kind::floating;
            value.floating = node.as_floating_point()->get();
        } else if (node.is_string()) {
            value.kind = FileValue::Kind::string;
            value.string = node.as_string()->get();
        }
        value.folder = folder.string();
        return row.read(value, settings);
    }
    // parseSettingsText recognises this case by the words "unknown key" at the start, so the two
    // must change together.
    return "unknown key '" + messageText(key, messageValueLimit) + "'";
}

std::string placeOf(const std::string& path, std::size_t line) {
    return messageText(path) + ":" + std::to_string(line) + ": ";
}

std::string placeOf(const std::string& path, const toml::source_region& source) {
    return placeOf(path, source.begin.line);
}

}  // namespace

// A relative or empty xdgConfigHome counts as unset, and the path then starts from .config in
// `home`. With neither usable the result is "", meaning there is no path.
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

bool parseSettingsText(std::string_view text, const std::string& path, Settings& settings,
                       std::string& problem) {
    std::size_t line = 0;
    // Runs before the parser and sets `line` when it finds a problem, so its message can name the
    // place.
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
    // Filled apart from the caller's record, so a bad key after several good ones changes nothing
    // there.
    Settings read;
    // Made absolute so that a star file named in the settings does not depend on the folder the
    // program runs in.
    const fs::path folder = fs::absolute(fs::path(path), error).parent_path();
    // The table is ordered by key, not by line: with both rate and stars wrong, rate is reported
    // first wherever it stands.
    for (auto&& [key, node] : table) {
        const std::string keyProblem = readSetting(key.str(), node, folder, read);
        if (!keyProblem.empty()) {
            // An unknown key is reported where the key stands, a bad value where the value stands.
            const bool unknown = keyProblem.rfind("unknown key", 0) == 0;
            problem = placeOf(path, unknown ? key.source() : node.source()) + keyProblem;
            return false;
        }
    }
    // Replaces the whole record, so settings the file does not mention become unset.
    settings = read;
    return true;
}

SettingsFileRead readSettingsFile(const std::string& path, Settings& settings,
                                  std::string& problem) {
    std::string text, reason;
    switch (readInputFile(path, settingsFileLimit, text, reason)) {
        // A missing file is a result of its own, with `problem` left alone, so callers can tell it
        // from a bad one.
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
    for (const SettingRow& row : settingRows) {
        text += '\n';
        // The comment's lines, each starting with "# ".
        std::string_view comment = row.comment;
        // Each pass takes one line with its line break: "a\nb" gives "# a" here, and the "b" left
        // over is written after the loop.
        for (std::size_t end; (end = comment.find('\n')) != std::string_view::npos;
             comment.remove_prefix(end + 1)) {
            text += "# ";
            text += comment.substr(0, end + 1);
        }
        text += "# ";
        text += comment;
        text += '\n';
        text += row.write(settings);
        text += '\n';
    }
    return text;
}

bool writeSettingsFile(const std::string& path, const Settings& settings, std::string& problem) {
    const fs::path file(path);
    std::error_code error;
    // A bare file name has no parent, and creating an empty path would fail. Folders that exist
    // already are no error.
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
