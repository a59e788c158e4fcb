#pragma once
// Reading the script of a headless run: one event a line (see headless_backend.h), with limits
// that keep a hostile or mistaken file (an endless line, a huge file) from taking the memory:
// each line holds at most maxScriptLineBytes bytes and the whole script at most maxScriptBytes.
// The events take memory in proportion to the script: one record a line.
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace uf {

inline constexpr std::size_t maxScriptLineBytes = 4096;
inline constexpr std::size_t maxScriptBytes = std::size_t{16} << 20;  // 16 MiB

// One event of a script.
struct ScriptEvent {
    enum class Kind : std::uint8_t {
        key,    // text: the text of one key press
        typed,  // text: one key press per byte (the characters of a type line, then Enter)
        idle,   // count: polls left
        shot,   // text: the file, made absolute
        screenText,
        state,
        clock,  // julianDay: the run's clock from here on
    };
    Kind kind = Kind::key;
    std::int32_t line = 0;   // line number in the script, from 1
    std::int64_t count = 0;  // idle: polls left; typed: key presses already used
    std::string text;
    double julianDay = 0;  // clock: the instant, Julian Day (UT)
};

// Reads the events of a script from `in`. Relative file names are taken from startDirectory.
// Returns false with a message "NAME line N: ..." when a line is not an event, is too long, or
// the script is too large, and "cannot read script "NAME"" when reading fails.
bool parseScript(std::istream& in, const std::string& name,
                 const std::filesystem::path& startDirectory, std::vector<ScriptEvent>& events,
                 std::string& error);

}  // namespace uf
