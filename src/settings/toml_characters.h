#pragma once
// The characters of a TOML text checked before the TOML parser sees them. TOML allows
// characters beyond ASCII only inside strings and comments; toml++ 3.3.0 reaches undefined
// behaviour (__builtin_unreachable in its whitespace test) on some of them elsewhere, and right
// after a backslash that ends a line in a multi-line string. Refusing those places first keeps
// its parser on the paths it handles. The scanner follows TOML's grammar by a table of moves
// (toml_characters.cpp).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace uf {

// The version of toml++ (major, minor, patch) whose parser the guard was made for and fuzzed
// with; a test fails when the installed one is another, for the guard to be tried again on it.
inline constexpr std::array<int, 3> tomlGuardVersion = {3, 3, 0};

// Given the text of a TOML file; returns "" when it is UTF-8 with characters beyond ASCII only
// inside strings (not right after a backslash, nor after the blanks that follow a
// line-ending backslash) and comments. Otherwise returns the problem ("a character beyond
// ASCII outside a string or comment", "bytes that are not UTF-8") with its line (from 1) in
// line.
std::string tomlCharacterProblem(std::string_view text, std::size_t& line);

}  // namespace uf
