#include "settings/toml_characters.h"

#include <vector>

#include "numbers/message_text.h"

namespace uf {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

bool isBareKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// Where a bare value (a number, a date, a boolean) ends, as toml++ looks ahead for it.
bool endsBareValue(char c) {
    return isBlank(c) || c == '\n' || c == ']' || c == '}' || c == ',' || c == '#';
}

}  // namespace

std::string tomlCharacterProblem(std::string_view text, std::size_t& line) {
    // What the text can hold next, outside strings and comments, as TOML's grammar has it. A
    // quote opens a string only where a key or a value starts; anything the grammar does not
    // allow makes the rest "unknown", where no quote opens a string nor "#" a comment (the
    // parser stops at its first fault, so what follows one needs no reading).
    enum class Next { key, afterKey, value, afterValue, headerKey, unknown };
    enum class String { basic, literal, multiBasic, multiLiteral };
    Next next = Next::key;
    Next afterString = Next::afterValue;
    std::vector<char> open;  // the arrays '[' and inline tables '{' that are open
    bool header = false;     // inside "[table]" or "[[table]]"
    const std::string outside = "a character beyond ASCII outside a string or comment";
    line = 1;
    std::size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;  // a byte order mark
    const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    const auto beyondAscii = [&](std::size_t k) {
        return static_cast<unsigned char>(at(k)) >= 0x80;
    };
    const auto startsWith = [&](std::string_view s) { return text.substr(i, s.size()) == s; };

    // Reads the string that starts at i, up to its closing quote; "" or the problem.
    const auto readString = [&]() -> std::string {
        String kind = text[i] == '"' ? String::basic : String::literal;
        if (startsWith("\"\"\"") || startsWith("'''")) {
            kind = kind == String::basic ? String::multiBasic : String::multiLiteral;
            i += 3;
        } else {
            ++i;
        }
        const char quote = kind == String::basic || kind == String::multiBasic ? '"' : '\'';
        const bool multi = kind == String::multiBasic || kind == String::multiLiteral;
        while (i < text.size()) {
            const char c = text[i];
            if (beyondAscii(i)) {
                const std::size_t length = utf8CharacterLength(text.substr(i));
                if (length == 0)
                    return "bytes that are not UTF-8";
                i += length;
                continue;
            }
            if (c == '\n') {
                ++line;
                ++i;
                if (!multi) {
                    next = Next::unknown;  // the parser refuses a string cut by a line end
                    return "";
                }
                continue;
            }
            if (c == '\\' && (kind == String::basic || kind == String::multiBasic)) {
                ++i;
                if (beyondAscii(i))
                    return "a character beyond ASCII after a backslash";
                if (kind == String::multiBasic && (isBlank(at(i)) || at(i) == '\n')) {
                    // A line-ending backslash: the blanks and line ends that follow are skipped
                    // up to the next character, which must be ASCII.
                    while (i < text.size() && (isBlank(text[i]) || text[i] == '\n'))
                        line += text[i++] == '\n' ? 1 : 0;
                    if (beyondAscii(i))
                        return "a character beyond ASCII after a line-ending backslash";
                } else if (i < text.size() && text[i] != '\n') {
                    ++i;  // the escaped character: a quote does not end the string
                }
                continue;
            }
            if (c == quote && (!multi || text.substr(i, 3) == std::string(3, quote))) {
                i += multi ? 3 : 1;
                // Up to two more quotes belong to a multi-line string's end.
                for (int extra = 0; multi && extra < 2 && at(i) == quote; ++extra)
                    ++i;
                next = afterString;
                return "";
            }
            ++i;
        }
        next = Next::unknown;
        return "";
    };

    while (i < text.size()) {
        const char c = text[i];
        if (beyondAscii(i)) {
            if (utf8CharacterLength(text.substr(i)) == 0)
                return "bytes that are not UTF-8";
            return outside;
        }
        if (isBlank(c)) {
            ++i;
            continue;
        }
        if (c == '#' && next != Next::unknown) {
            // A comment, to the line's end: any UTF-8 in it.
            while (i < text.size() && text[i] != '\n') {
                const std::size_t length = beyondAscii(i) ? utf8CharacterLength(text.substr(i)) : 1;
                if (length == 0)
                    return "bytes that are not UTF-8";
                i += length;
            }
            continue;
        }
        if (c == '\n') {
            ++line;
            ++i;
            if (!open.empty()) {
                if (open.back() == '{')
                    next = Next::unknown;  // an inline table is one line
            } else if (next == Next::afterValue || next == Next::key) {
                next = Next::key;
            } else {
                next = Next::unknown;
            }
            continue;
        }
        const bool quote = c == '"' || c == '\'';
        switch (next) {
            case Next::key:
            case Next::headerKey:
                if (quote) {
                    afterString = Next::afterKey;
                    if (const std::string problem = readString(); !problem.empty())
                        return problem;
                    continue;
                }
                if (isBareKeyCharacter(c)) {
                    while (isBareKeyCharacter(at(i)))
                        ++i;
                    next = Next::afterKey;
                    continue;
                }
                if (next == Next::key && open.empty() && !header && c == '[') {
                    header = true;
                    i += startsWith("[[") ? 2 : 1;
                    next = Next::headerKey;
                    continue;
                }
                if (next == Next::key && !open.empty() && open.back() == '{' && c == '}') {
                    open.pop_back();
                    next = Next::afterValue;
                    ++i;
                    continue;
                }
                break;
            case Next::afterKey:
                if (c == '.') {
                    next = header ? Next::headerKey : Next::key;
                    ++i;
                    continue;
                }
                if (c == '=' && !header) {
                    next = Next::value;
                    ++i;
                    continue;
                }
                if (c == ']' && header) {
                    header = false;
                    i += startsWith("]]") ? 2 : 1;
                    next = Next::afterValue;
                    continue;
                }
                break;
            case Next::value:
                if (quote) {
                    afterString = Next::afterValue;
                    if (const std::string problem = readString(); !problem.empty())
                        return problem;
                    continue;
                }
                if (c == '[' || c == '{') {
                    open.push_back(c);
                    next = c == '[' ? Next::value : Next::key;
                    ++i;
                    continue;
                }
                if (c == ']' && !open.empty() && open.back() == '[') {
                    open.pop_back();  // an empty array, or a comma at the end
                    next = Next::afterValue;
                    ++i;
                    continue;
                }
                if (c != ',' && c != '=' && c != ']' && c != '}') {
                    // A bare value, to its end; quotes and brackets in it are part of it. A
                    // date and a time may have a blank between them.
                    const std::size_t start = i;
                    while (i < text.size() && !endsBareValue(text[i])) {
                        if (beyondAscii(i))
                            return utf8CharacterLength(text.substr(i)) == 0
                                       ? "bytes that are not UTF-8"
                                       : outside;
                        ++i;
                        if (i - start == 10 && at(i) == ' ' && at(start + 4) == '-' &&
                            at(start + 7) == '-' && at(i + 1) >= '0' && at(i + 1) <= '9')
                            ++i;
                    }
                    next = Next::afterValue;
                    continue;
                }
                break;
            case Next::afterValue:
                if (c == ',' && !open.empty()) {
                    next = open.back() == '[' ? Next::value : Next::key;
                    ++i;
                    continue;
                }
                if ((c == ']' || c == '}') && !open.empty() &&
                    open.back() == (c == ']' ? '[' : '{')) {
                    open.pop_back();
                    ++i;
                    continue;
                }
                break;
            case Next::unknown:
                break;
        }
        // What the grammar does not allow here: from now on no quote opens a string.
        next = Next::unknown;
        ++i;
    }
    return "";
}

}  // namespace uf
