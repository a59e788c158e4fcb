/*
 * Turns the text of a TOML settings file into a Settings record and back. Reading passes through a
 * character check and the toml++ parser; each top-level key then goes either to the equipment
 * tables, checked against the key lists below, or to its row in settingRows. Everything is
 * gathered in a local record that reaches the caller only when the whole text is accepted, and the
 * first problem ends the reading. Writing walks settingRows in order and puts the equipment tables
 * last, in the user's own text where that can be kept.
 */
#include "settings/settings_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "data/constants.h"
#include "numbers/decimal_conversion.h"
#include "numbers/message_text.h"
#include "platform/atomic_file.h"
#include "platform/input_file.h"
#include "settings/toml_characters.h"

namespace uf {
namespace {

namespace fs = std::filesystem;

constexpr const char* fileHeading =
    "# uranus-finder settings, read at every start; --no-config ignores them, and an\n"
    "# option on the command line overrides its setting here. Written by\n"
    "# uranus-finder --write-config; a line starting with # is a comment.\n";

// Given a key of the file and its value, and the folder of the file; stores the setting and
// returns "", or returns the problem.
std::string readSetting(std::string_view key, const toml::node& node, const fs::path& folder,
                        Settings& settings) {
    // A linear search by exact key. The row found decides alone what the value means, so a new
    // setting needs no change here.
    for (const SettingRow& row : settingRows) {
        if (row.key != key)
            continue;
        // Copied out of the toml++ node so that the rows' readers work without the TOML library.
        // The kind is passed on as written: rate = 60 arrives as an integer, 60.0 as a floating
        // value. An array, a table or a date keeps Kind::other.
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
    // parseSettingsText recognises this problem by its first words, "unknown key", to point at the
    // key instead of its value; the two must change together.
    return "unknown key '" + messageText(key, messageValueLimit) + "'";
}

// The keys of each equipment table and what they hold.
enum class EquipmentValue { text, length, number, whole, flag, angle };
// One permitted key of an equipment table. The limits count for length and number; whole uses high
// alone, with 1 as its lowest value, and text, flag and angle use neither.
struct EquipmentKey {
    std::string_view key;
    EquipmentValue value;
    bool required;
    double low, high;  // a number's limits, low excluded
};

// Reads one equipment key's value into the record of `kind`. Returns "" or the problem.
template <typename Record>
std::string setEquipmentValue(Record& record, std::string_view key, const toml::node& node);

// Words the problem from the same row the check uses, so the limits in the message follow the
// table: for a Barlow's factor, above 0 and at most 1000.
std::string numberProblem(std::string_view key, const EquipmentKey& spec) {
    if (spec.value == EquipmentValue::whole)
        return std::string(key) + " must be a whole number from 1 to " +
               std::to_string(static_cast<long long>(spec.high));
    if (spec.value == EquipmentValue::angle)
        return std::string(key) + " must be a finite number of degrees";
    return std::string(key) + " must be a number above " + fixedText(spec.low, 0) +
           " and at most " + fixedText(spec.high, 0);
}

// The value of a key of an equipment table, checked against its row: "" or the problem.
std::string equipmentNumber(const toml::node& node, const EquipmentKey& spec, double& into) {
    // Whole numbers must be written as TOML integers: binning = 2 is taken, 2.0 is refused. The
    // kind is tested first because as_integer gives a null pointer for any other kind.
    if (spec.value == EquipmentValue::whole) {
        if (!node.is_integer() || node.as_integer()->get() < 1 ||
            static_cast<double>(node.as_integer()->get()) > spec.high)
            return numberProblem(spec.key, spec);
        into = static_cast<double>(node.as_integer()->get());
        return "";
    }
    // NaN stands for "not a number at all": a string or a boolean leaves it in place, and the
    // check below then refuses it together with a nan written in the file.
    double x = NAN;
    if (node.is_integer())
        x = static_cast<double>(node.as_integer()->get());
    else if (node.is_floating_point())
        x = node.as_floating_point()->get();
    // The range is tested as a negated condition because every comparison with NaN is false, so
    // NaN counts as a problem. For apparent_field_deg, with limits 0 and 180, 0 is refused and 180
    // is taken.
    if (spec.value == EquipmentValue::angle ? !std::isfinite(x) : !(x > spec.low && x <= spec.high))
        return numberProblem(spec.key, spec);
    into = x;
    return "";
}

// The upper limit that the lengths in these lists share. Each key in a list also needs its place
// in the store function of its record, which takes the last key without naming it.
constexpr double most = 1e6;
const EquipmentKey telescopeKeys[] = {
    {"name", EquipmentValue::text, true, 0, 0},
    {"focal_length_mm", EquipmentValue::length, true, 0, most},
    {"aperture_mm", EquipmentValue::length, true, 0, most},
    {"mirror", EquipmentValue::flag, false, 0, 0},
    {"south_up", EquipmentValue::flag, false, 0, 0},
    {"zenith_up", EquipmentValue::flag, false, 0, 0},
};
const EquipmentKey eyepieceKeys[] = {
    {"name", EquipmentValue::text, true, 0, 0},
    {"focal_length_mm", EquipmentValue::length, true, 0, most},
    {"apparent_field_deg", EquipmentValue::number, true, 0, 180},
    {"field_stop_mm", EquipmentValue::length, false, 0, most},
};
const EquipmentKey barlowKeys[] = {
    {"name", EquipmentValue::text, true, 0, 0},
    {"factor", EquipmentValue::number, true, 0, 1000},
};
const EquipmentKey cameraKeys[] = {
    {"name", EquipmentValue::text, true, 0, 0},
    {"width_px", EquipmentValue::whole, true, 0, maxSensorPixels},
    {"height_px", EquipmentValue::whole, true, 0, maxSensorPixels},
    {"pixel_um", EquipmentValue::length, true, 0, most},
    {"binning", EquipmentValue::whole, false, 0, 1000},
    {"rotation_deg", EquipmentValue::angle, false, 0, 0},
};

// Stores a checked value in the record.
void store(Telescope& t, std::string_view key, double x, bool flag, const std::string& text) {
    // The key has already been found in telescopeKeys, so the final else can only be zenith_up. A
    // key added to the list without a branch here would overwrite zenithUp. Of x, flag and text,
    // only the one that fits the key's kind carries a value.
    if (key == "name")
        t.name = text;
    else if (key == "focal_length_mm")
        t.focalLengthMm = x;
    else if (key == "aperture_mm")
        t.apertureMm = x;
    else if (key == "mirror")
        t.mirror = flag;
    else if (key == "south_up")
        t.southUp = flag;
    else
        t.zenithUp = flag;
}
// Called only for keys present in the table, so a missing field_stop_mm leaves the record's
// initial value.
void store(Eyepiece& e, std::string_view key, double x, bool, const std::string& text) {
    if (key == "name")
        e.name = text;
    else if (key == "focal_length_mm")
        e.focalLengthMm = x;
    else if (key == "apparent_field_deg")
        e.apparentFieldDeg = x;
    else
        e.fieldStopMm = x;
}
void store(Barlow& b, std::string_view key, double x, bool, const std::string& text) {
    if (key == "name")
        b.name = text;
    else
        b.factor = x;
}
// The casts to int lose nothing: equipmentNumber lets only TOML integers through for these keys,
// from 1 to the limit in cameraKeys.
void store(Camera& c, std::string_view key, double x, bool, const std::string& text) {
    if (key == "name")
        c.name = text;
    else if (key == "width_px")
        c.widthPx = static_cast<int>(x);
    else if (key == "height_px")
        c.heightPx = static_cast<int>(x);
    else if (key == "pixel_um")
        c.pixelUm = x;
    else if (key == "binning")
        c.binning = static_cast<int>(x);
    else
        c.rotationDeg = x;
}

// Reads the [[kind]] tables of `node` into `records`. Returns "" or the problem, with `line` the
// line it is on.
template <typename Record, std::size_t n>
std::string readEquipmentTables(std::string_view kind, const toml::node& node,
                                const EquipmentKey (&keys)[n], std::vector<Record>& records,
                                std::size_t& line) {
    // Kept up to date at each step, so that every early return leaves the line its problem belongs
    // to.
    line = node.source().begin.line;
    const toml::array* array = node.as_array();
    if (array == nullptr || !array->is_array_of_tables())
        return std::string(kind) + " must be [[" + std::string(kind) + "]] tables";
    for (const toml::node& element : *array) {
        const toml::table& table = *element.as_table();
        line = table.source().begin.line;
        Record record;
        std::string prefix = "[[" + std::string(kind) + "]]: ";
        // The name is looked up before the other keys are checked, so that a problem with any of
        // them can say which table it is in. Without a usable name the prefix falls back to the
        // [[kind]] header.
        if (const toml::node* name = table.get("name"); name && name->is_string())
            prefix = std::string(kind) + " '" +
                     messageText(name->as_string()->get(), messageValueLimit) + "': ";
        for (auto&& [key, value] : table) {
            // Stays null when no row has the key, which makes a misspelt key an error instead of a
            // setting silently ignored.
            const EquipmentKey* spec = nullptr;
            for (const EquipmentKey& k : keys)
                if (k.key == key.str())
                    spec = &k;
            if (spec == nullptr) {
                line = key.source().begin.line;
                return prefix + "unknown key '" + messageText(key.str(), messageValueLimit) + "'";
            }
            line = value.source().begin.line;
            double x = 0;
            bool flag = false;
            std::string text;
            if (spec->value == EquipmentValue::text) {
                if (!value.is_string() || value.as_string()->get().empty())
                    return prefix + "name must be a string that is not empty";
                text = value.as_string()->get();
                // The records hold only the earlier tables of the same kind, so a telescope and a
                // camera may share a name but two telescopes may not. The comparison is exact,
                // including upper and lower case.
                for (const Record& other : records)
                    if (other.name == text)
                        return prefix + "a second " + std::string(kind) + " of this name";
            } else if (spec->value == EquipmentValue::flag) {
                if (!value.is_boolean())
                    return prefix + std::string(key.str()) + " must be true or false";
                flag = value.as_boolean()->get();
            } else if (const std::string problem = equipmentNumber(value, *spec, x);
                       !problem.empty()) {
                return prefix + problem;
            }
            store(record, spec->key, x, flag, text);
        }
        // The loop left the line at the last value it looked at; a key that is missing has no line
        // of its own, so the table's is given.
        line = table.source().begin.line;
        for (const EquipmentKey& k : keys)
            if (k.required && !table.contains(k.key))
                return prefix + "no " + std::string(k.key);
        records.push_back(record);
    }
    return "";
}

// Reads the equipment tables of `key` when it names a kind of them: true with `problem` and
// `line` set (problem "" when they read), false for any other key.
bool readEquipment(std::string_view key, const toml::node& node, EquipmentTables& tables,
                   std::string& problem, std::size_t& line) {
    // The singular names are the tables; a key such as default_telescope is not matched here and
    // goes on to settingRows. True means only that the key was an equipment table, so the caller
    // must still look at the problem.
    if (key == "telescope")
        problem = readEquipmentTables(key, node, telescopeKeys, tables.telescopes, line);
    else if (key == "eyepiece")
        problem = readEquipmentTables(key, node, eyepieceKeys, tables.eyepieces, line);
    else if (key == "barlow")
        problem = readEquipmentTables(key, node, barlowKeys, tables.barlows, line);
    else if (key == "camera")
        problem = readEquipmentTables(key, node, cameraKeys, tables.cameras, line);
    else
        return false;
    return true;
}

// The text of the file from the line of its first table header on (1-based), with the comment
// lines right above it; "" when it has no such line.
std::string textFromLine(std::string_view text, std::size_t first) {
    // starts[k] is the offset of line k + 1. For "a=1\n# c\n[[telescope]]\n" it holds 0, 4, 8 and
    // 22; with first = 3 the search begins at index 2, takes in the comment at offset 4, stops at
    // "a=1" and keeps the text from offset 4 on.
    std::vector<std::size_t> starts{0};
    for (std::size_t k = 0; k < text.size(); ++k)
        if (text[k] == '\n')
            starts.push_back(k + 1);
    // 0 is what parseSettingsText passes when it found no table.
    if (first == 0 || first > starts.size())
        return "";
    std::size_t line = first - 1;
    while (line > 0) {
        const std::string_view above =
            text.substr(starts[line - 1], starts[line] - starts[line - 1]);
        // A blank line ends the search too: its first character that is neither space nor tab is
        // the newline, not '#'. Only comments directly attached to the header are kept with it.
        const std::size_t c = above.find_first_not_of(" \t");
        if (c == std::string_view::npos || above[c] != '#')
            break;
        line -= 1;
    }
    std::string kept(text.substr(starts[line]));
    // A byte order mark belongs to the file's start, not to a part of it.
    if (kept.rfind("\xEF\xBB\xBF", 0) == 0)
        kept.erase(0, 3);
    if (!kept.empty() && kept.back() != '\n')
        kept += '\n';
    return kept;
}

std::string placeOf(const std::string& path, std::size_t line) {
    return messageText(path) + ":" + std::to_string(line) + ": ";
}

std::string placeOf(const std::string& path, const toml::source_region& source) {
    return placeOf(path, source.begin.line);
}

}  // namespace

std::string settingsFilePath(const char* xdgConfigHome, const char* home) {
    fs::path folder;
    // An empty string is not an absolute path, so an empty XDG_CONFIG_HOME falls through to HOME
    // in the same way as a relative one.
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
    // Runs on the raw text before the parser, so a problem with a character is reported ahead of
    // any syntax error.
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
    // Filled in place of the caller's record, which therefore stays as it was when any key is
    // refused.
    Settings read;
    // Made absolute first, so that a path relative to the current directory still gives a full
    // folder. The error_code form does not throw.
    const fs::path folder = fs::absolute(fs::path(path), error).parent_path();
    std::size_t firstTable = 0;
    for (auto&& [key, node] : table) {
        std::string equipmentProblem;
        std::size_t equipmentLine = 0;
        if (readEquipment(key.str(), node, read.equipment, equipmentProblem, equipmentLine)) {
            if (!equipmentProblem.empty()) {
                problem = placeOf(path, equipmentLine) + equipmentProblem;
                return false;
            }
            // The array is known to hold only tables, since readEquipment reported no problem.
            for (const toml::node& element : *node.as_array()) {
                const std::size_t line = element.source().begin.line;
                // toml++ goes through a table in the order of its keys, not of the file, so
                // [[barlow]] comes before [[telescope]] wherever they stand. The smallest line is
                // therefore searched for; 0 means none yet.
                firstTable = firstTable == 0 ? line : std::min(firstTable, line);
            }
            continue;
        }
        const std::string keyProblem = readSetting(key.str(), node, folder, read);
        if (!keyProblem.empty()) {
            const bool unknown = keyProblem.rfind("unknown key", 0) == 0;
            problem = placeOf(path, unknown ? key.source() : node.source()) + keyProblem;
            return false;
        }
    }
    // The tables' own text, kept when it holds the tables alone.
    if (!read.equipment.empty()) {
        // Keeping the user's text preserves comments and layout when the file is written again. It
        // is parsed once more to prove that it gives the same equipment and nothing else. With
        // telescope = [{...}] on one line and rate = 30 below it, the kept text would include
        // rate, which the file writer also writes from its row, so the text is dropped and the
        // tables are written from their values.
        read.equipment.text = textFromLine(text, firstTable);
        toml::table again;
        try {
            again = toml::parse(read.equipment.text);
        } catch (const toml::parse_error&) {
            read.equipment.text.clear();
        }
        EquipmentTables kept;
        std::string keptProblem;
        std::size_t keptLine = 0;
        for (auto&& [key, node] : again) {
            if (!readEquipment(key.str(), node, kept, keptProblem, keptLine) ||
                !keptProblem.empty())
                read.equipment.text.clear();
        }
        // Also covers a text that did not parse: nothing was read from it, so the kept tables are
        // empty and differ from those of the file.
        if (!sameEquipment(kept, read.equipment))
            read.equipment.text.clear();
    }
    // Replaces the whole record, including values the caller's record held before; laying the
    // command line over the file is done afterwards, in runSettings.
    settings = read;
    return true;
}

SettingsFileRead readSettingsFile(const std::string& path, Settings& settings,
                                  std::string& problem) {
    std::string text, reason;
    // When the file is absent, both the settings and the problem are left untouched.
    switch (readInputFile(path, settingsFileLimit, text, reason)) {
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
        // Each pass writes one line with its newline and cuts it off the view. The last line has
        // no newline, so it is written after the loop: "a\nb" gives "# a" in the loop and "# b"
        // below it.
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
    // The equipment tables after every key: a key below a table's header would be the table's.
    if (!settings.equipment.empty()) {
        // An empty text means the equipment has no source text that can stand alone, so the tables
        // are formed from the records.
        if (settings.equipment.text.empty())
            text += equipmentTablesText(settings.equipment);
        else
            text += "\n" + settings.equipment.text;
    }
    return text;
}

bool writeSettingsFile(const std::string& path, const Settings& settings, std::string& problem) {
    const fs::path file(path);
    std::error_code error;
    // A bare file name has no folder to make, and the error then stays clear. A folder that
    // already exists is not an error either.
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
