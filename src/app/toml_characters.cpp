/*
 * Scans TOML text byte by byte for characters beyond ASCII in places where they are refused, and
 * for bytes that are not UTF-8. A small state machine remembers whether the position is in bare
 * text, a comment or one of four string kinds. Bytes from 0x80 up and line feeds are dealt with
 * first, whatever the state; the switch sees only the remaining ASCII and decides where strings
 * and comments begin and end. The first problem ends the scan.
 */
#include "app/toml_characters.h"

#include "numbers/message_text.h"

namespace uf {

// Returns an empty string when nothing is found. `line` counts from 1 and, on a problem, holds the
// line the scan had reached.
std::string tomlCharacterProblem(std::string_view text, std::size_t& line) {
    enum class Place { bare, comment, basic, literal, multiBasic, multiLiteral };
    Place place = Place::bare;
    line = 1;
    std::size_t i = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        i = 3;  // a byte order mark
    // Reading past the end gives a zero byte, so the lookaheads after a backslash or quote need no
    // bounds check.
    const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    const auto startsWith = [&](std::string_view s) { return text.substr(i, s.size()) == s; };
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const std::string outside = "a character beyond ASCII outside a string or comment";
    while (i < text.size()) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            // The encoding is checked before the place, so malformed bytes are reported as such
            // even in bare text.
            const std::size_t length = utf8CharacterLength(text.substr(i));
            if (length == 0)
                return "bytes that are not UTF-8";
            if (place == Place::bare)
                return outside;
            i += length;
            continue;
        }
        if (c == '\n') {
            ++line;
            // A single-line string ends here (the parser refuses it).
            if (place == Place::comment || place == Place::basic || place == Place::literal)
                place = Place::bare;
            ++i;
            continue;
        }
        switch (place) {
            case Place::bare:
                if (c == '#') {
                    place = Place::comment;
                } else if (startsWith("\"\"\"")) {
                    // Three quotes must be tested before one, or `"""` would read as an empty
                    // string and a new opening. The 2 here and the shared step below pass all
                    // three.
                    place = Place::multiBasic;
                    i += 2;
                } else if (startsWith("'''")) {
                    place = Place::multiLiteral;
                    i += 2;
                } else if (c == '"') {
                    place = Place::basic;
                } else if (c == '\'') {
                    place = Place::literal;
                }
                ++i;
                break;
            case Place::comment:
                ++i;
                break;
            case Place::basic:
                if (c == '\\' && static_cast<unsigned char>(at(i + 1)) >= 0x80)
                    return "a character beyond ASCII after a backslash";
                // A line feed after the backslash is left for the top of the loop, which counts it
                // and ends the string.
                if (c == '\\' && at(i + 1) != '\n')
                    ++i;  // the escaped character: a quote does not end the string
                else if (c == '"')
                    place = Place::bare;
                ++i;
                break;
            case Place::literal:
                if (c == '\'')
                    place = Place::bare;
                ++i;
                break;
            case Place::multiBasic:
                if (c == '\\') {
                    ++i;
                    if (static_cast<unsigned char>(at(i)) >= 0x80)
                        return "a character beyond ASCII after a backslash";
                    if (i < text.size() && blank(text[i])) {
                        // A line-ending backslash: the blanks and line ends that follow are
                        // skipped, up to the next character, which must be ASCII.
                        while (i < text.size() && blank(text[i]))
                            line += text[i++] == '\n' ? 1 : 0;
                        if (static_cast<unsigned char>(at(i)) >= 0x80)
                            return "a character beyond ASCII after a line-ending backslash";
                    } else if (i < text.size()) {
                        ++i;  // the escaped character
                    }
                } else if (startsWith("\"\"\"")) {
                    // Up to two more quotes belong to the string's end.
                    i += 3;
                    // With `"""a"""""`, three of the five final quotes close the string and two
                    // are taken here; otherwise they would open another string.
                    for (int extra = 0; extra < 2 && at(i) == '"'; ++extra)
                        ++i;
                    place = Place::bare;
                } else {
                    ++i;
                }
                break;
            case Place::multiLiteral:
                // No backslash case here: in literal strings it is an ordinary character.
                if (startsWith("'''")) {
                    i += 3;
                    for (int extra = 0; extra < 2 && at(i) == '\''; ++extra)
                        ++i;
                    place = Place::bare;
                } else {
                    ++i;
                }
                break;
        }
    }
    return "";
}

}  // namespace uf
