#include "platform/headless_script.h"

#include <optional>
#include <string_view>

#include "console/key_codes.h"
#include "numbers/ascii.h"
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

// Reads one line into `line` (without its line feed), stopping at `limit` bytes. Returns false
// at the end of the input when nothing was read; sets `tooLong` when the line did not end
// within the limit.
bool readBoundedLine(std::streambuf& in, std::size_t limit, std::string& line, bool& tooLong,
                     std::size_t& bytesRead) {
    line.clear();
    tooLong = false;
    using traits = std::streambuf::traits_type;
    for (;;) {
        const auto c = in.sbumpc();
        if (traits::eq_int_type(c, traits::eof()))
            return !line.empty();
        ++bytesRead;
        if (traits::to_char_type(c) == '\n')
            return true;
        if (line.size() == limit) {
            tooLong = true;
            return true;
        }
        line.push_back(traits::to_char_type(c));
    }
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
    std::string rawLine;
    std::size_t bytesRead = 0;
    bool tooLong = false;
    for (int lineNumber = 1;
         readBoundedLine(*buffer, maxScriptLineBytes, rawLine, tooLong, bytesRead); ++lineNumber) {
        const std::string where = name + " line " + std::to_string(lineNumber) + ": ";
        if (tooLong) {
            error = where + "longer than " + std::to_string(maxScriptLineBytes) + " bytes";
            return false;
        }
        if (bytesRead > maxScriptBytes) {
            error = where + "the script is longer than " + std::to_string(maxScriptBytes >> 20) +
                    " MiB";
            return false;
        }
        std::string_view line = rawLine;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);  // CRLF scripts
        std::size_t start = 0;
        while (start < line.size() && isBlank(line[start]))
            ++start;
        line.remove_prefix(start);
        if (line.empty() || line[0] == '#')
            continue;

        const std::size_t blank = line.find(' ');
        const std::string_view word = line.substr(0, blank);
        const std::string_view rest =
            blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
        ScriptEvent event;
        event.line = lineNumber;
        if (word == "key") {
            event.kind = ScriptEvent::Kind::key;
            if (!keyOf(rest, event.text)) {
                error = where + "\"key\" needs one printable character or a key name, not \"" +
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
                error =
                    where + "\"idle\" needs a count of polls, not \"" + std::string(rest) + "\"";
                return false;
            }
            if (event.count == 0)
                continue;
        } else if (word == "shot" || word == "text" || word == "state") {
            const std::string_view file = trimRight(rest);
            if (file.empty()) {
                error = where + "\"" + std::string(word) + "\" needs a file name";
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
                error = where +
                        "\"clock\" needs an instant YYYY-MM-DD[THH:MM[:SS[.fff]]][Z], not \"" +
                        std::string(when) + "\"";
                return false;
            }
            event.julianDay = *julianDay;
        } else {
            error = where + "unknown event \"" + std::string(trimRight(word)) + "\"";
            return false;
        }
        events.push_back(std::move(event));
    }
    if (in.bad()) {
        error = "cannot read script \"" + name + "\"";
        return false;
    }
    return true;
}

}  // namespace uf
