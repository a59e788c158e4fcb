#pragma once
// Numbers given as option values on the command line: the one rule for steps in hours and
// Julian Days.
#include <optional>
#include <string_view>

namespace uf {

// Given an option's text; returns its double when the whole text is a decimal number (an
// optional sign, digits with at most one point, an optional exponent "e" or "E" with an optional
// sign and digits) whose value is finite, read as std::strtod rounds it. A number too small for
// a double is no error: it reads as the nearest subnormal or zero, as the start dialog reads it.
// Returns nothing for an empty text, blanks, trailing characters, a NaN or an infinity,
// hexadecimal forms, and numbers beyond the double range.
std::optional<double> parseFiniteNumber(std::string_view text);

// The words after the quoted value when parseFiniteNumber refuses it.
inline constexpr const char* notAFiniteNumber = "is not a finite number";

}  // namespace uf
