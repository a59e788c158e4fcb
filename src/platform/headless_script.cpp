#include "platform/headless_script.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "console/key_codes.h"
#include "numbers/ascii.h"
#include "numbers/text_lines.h"
#include "time/ut_instant.h"

namespace uf {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The key of rest when it is one printable character (in UTF-8, up to U+00FF).
bool printableKey(std::string_view rest, std::string& key) {
    const std::vector<std::string> keys = keysOfText(rest);
    if (keys.size() != 1)
        return false;
    const auto code = static_cast<unsigned char>(keys[0][0]);
    // A control character is no printable key; the length check makes sure that nothing was
    // dropped around the one character (its UTF-8 form is 1 byte below 0x80, else 2).
    if (code < 32 || code == 127 || rest.size() != (code < 0x80 ? 1u : 2u))
        return false;
    key = keys[0];
    return true;
}

// The text of the key named by the rest of a key line; false when it names no key.
bool keyOf(std::string_view rest, std::string& key) {
    if (printableKey(rest, key))
        return true;
    rest = trimRight(rest);
    if (!rest.empty() && printableKey(rest, key))
        return true;
    const std::string name = asciiUpper(rest);
    if (name == "ESC") {
        key = std::string(1, keyEscape);
    } else if (name == "ENTER") {
        key = std::string(1, keyEnter);
    } else if (name == "BACKSPACE") {
        key = std::string(1, keyBackspace);
    } else if (name == "TAB") {
        key = std::string(1, keyTab);
    } else if (name == "SPACE") {
        key = std::string(1, ' ');
    } else {
        for (const ExtendedKey& extended : extendedKeys) {
            if (name == extended.name) {
                key = extendedKeyText(extended.id);
                return true;
            }
        }
        return false;
    }
    return true;
}

// The count of an idle line: 1 to 18 decimal digits. The digits are checked before any is
// added, so that no count can overflow.
bool idleCount(std::string_view text, std::int64_t& polls) {
    if (text.empty() || text.size() > 18)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    polls = 0;
    for (char c : text)
        polls = polls * 10 + (c - '0');
    return true;
}

// Given the script's stream buffer; returns its first `limit` bytes at most (all of it when
// shorter).
std::string readBounded(std::streambuf& in, std::size_t limit) {
    std::string text;
    char block[65536];
    while (text.size() < limit) {
        const std::streamsize wanted =
            static_cast<std::streamsize>(std::min(sizeof block, limit - text.size()));
        const std::streamsize got = in.sgetn(block, wanted);
        if (got <= 0)
            break;
        text.append(block, static_cast<std::size_t>(got));
    }
    return text;
}

// Given one line of a script without its line feed and the folder that relative file names
// start from; returns true with the event it asks for in `event` (`none` set for a blank line, a
// comment or "idle 0", which ask for nothing), or false with the problem in `problem`.
bool readEvent(std::string_view line, const std::filesystem::path& startDirectory,
               ScriptEvent& event, bool& none, std::string& problem) {
    none = false;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);  // CRLF scripts
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start]))
        ++start;
    line.remove_prefix(start);
    if (line.empty() || line[0] == '#') {
        none = true;
        return true;
    }
    const std::size_t blank = line.find(' ');
    const std::string_view word = line.substr(0, blank);
    const std::string_view rest =
        blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    if (word == "key") {
        event.kind = ScriptEvent::Kind::key;
        if (!keyOf(rest, event.text)) {
            problem = "\"key\" needs one printable character or a key name, not \"" +
                      std::string(rest) + "\"";
            return false;
        }
    } else if (word == "type") {
        event.kind = ScriptEvent::Kind::typed;
        for (const std::string& key : keysOfText(rest))
            event.text += key;  // every key of a text is one byte
        event.text += keyEnter;
    } else if (word == "idle") {
        event.kind = ScriptEvent::Kind::idle;
        if (!idleCount(trimRight(rest), event.count)) {
            problem = "\"idle\" needs a count of polls, not \"" + std::string(rest) + "\"";
            return false;
        }
        none = event.count == 0;
    } else if (word == "shot" || word == "text" || word == "state") {
        const std::string_view file = trimRight(rest);
        if (file.empty()) {
            problem = std::string(1, '"').append(word).append("\" needs a file name");
            return false;
        }
        event.kind = word == "shot"   ? ScriptEvent::Kind::shot
                     : word == "text" ? ScriptEvent::Kind::screenText
                                      : ScriptEvent::Kind::state;
        const std::filesystem::path path(file);
        event.text = (path.is_absolute() ? path : startDirectory / path).string();
    } else if (word == "clock") {
        event.kind = ScriptEvent::Kind::clock;
        const std::string_view when = trimRight(rest);
        const std::optional<double> julianDay = parseUtInstant(when);
        if (!julianDay) {
            problem = "\"clock\" needs an instant YYYY-MM-DD[THH:MM[:SS[.fff]]][Z], not \"" +
                      std::string(when) + "\"";
            return false;
        }
        event.julianDay = *julianDay;
    } else {
        problem = "unknown event \"" + std::string(trimRight(word)) + "\"";
        return false;
    }
    return true;
}

}  // namespace

bool parseScript(std::istream& in, const std::string& name,
                 const std::filesystem::path& startDirectory, std::vector<ScriptEvent>& events,
                 std::string& error) {
    events.clear();
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) {
        error = "cannot read script \"" + name + "\"";
        return false;
    }
    // Enough of the script to find its first line past the whole script's limit, and whether
    // that line is itself too long.
    const std::string text = readBounded(*buffer, maxScriptBytes + maxScriptLineBytes + 1);
    TextLines lines(text, maxScriptLineBytes);
    TextLine line;
    std::string problem;
    while (lines.next(line)) {
        const std::string where = name + " line " + std::to_string(line.number) + ": ";
        if (line.tooLong) {
            error = where + "longer than " + std::to_string(maxScriptLineBytes) + " bytes";
            return false;
        }
        if (line.end > maxScriptBytes) {
            error = where + "the script is longer than " + std::to_string(maxScriptBytes >> 20) +
                    " MiB";
            return false;
        }
        ScriptEvent event;
        event.line = static_cast<int>(line.number);  // within the script's limit of bytes
        bool none = false;
        if (!readEvent(line.text, startDirectory, event, none, problem)) {
            error = where + problem;
            return false;
        }
        if (!none)
            events.push_back(std::move(event));
    }
    if (in.bad()) {
        error = "cannot read script \"" + name + "\"";
        return false;
    }
    return true;
}

}  // namespace uf
