#pragma once
// The one rule for numbers given on the command line (steps in hours, Julian Days).
#include <optional>
#include <string_view>

namespace uf {

// Given the text of a command-line value; returns its double when the whole text is a decimal
// number (an optional sign, digits with at most one point, an optional exponent "e" or "E" with
// an optional sign and digits) whose value is finite. A value too small for a double is not an
// error: it reads as the nearest subnormal number or as zero. Returns nothing for an empty
// text, blanks, "nan", "inf", hexadecimal forms and values beyond the largest double.
std::optional<double> commandLineNumber(std::string_view text);

// The words after the quoted value when commandLineNumber refuses it.
inline constexpr const char* notACommandLineNumber = "is not a finite number";

}  // namespace uf
