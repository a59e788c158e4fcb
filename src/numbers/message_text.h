#pragma once
// Text from outside (a file's field, a key, a path) as it can be put in a one-line message to
// the terminal: nothing in it can move the cursor, clear the screen or start a new line, and a
// huge value does not flood the terminal.
#include <cstddef>
#include <string>
#include <string_view>

namespace uf {

// The longest part of a value that messages quote, in bytes.
inline constexpr std::size_t messageValueLimit = 60;

// text with its control characters (bytes 0x00 to 0x1F and 0x7F, and U+0080 to U+009F) and its
// bytes that are not UTF-8 written as \xNN; everything else as it is.
// Text of more than `limit` bytes is cut at a character's end at most `limit` bytes in, and
// "..." added.
std::string messageText(std::string_view text, std::size_t limit = std::string_view::npos);

// The length of the UTF-8 character that starts text (1 to 4 bytes), or 0 when its first bytes
// are not one: a stray continuation byte, an overlong form, a surrogate, a value beyond
// U+10FFFF or a sequence cut short.
std::size_t utf8CharacterLength(std::string_view text);

// Whether the whole of text is UTF-8.
bool isUtf8(std::string_view text);

}  // namespace uf
