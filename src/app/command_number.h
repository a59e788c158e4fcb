#pragma once
// Numbers given as option values on the command line.
#include <optional>
#include <string_view>

namespace uf {

// Given an option's text; returns its double (std::strtod's reading) when the whole text is one
// finite number, and nothing for an empty text, trailing characters, a NaN or an infinity, or a
// number beyond the double range. A number too small for a double reads as strtod rounds it
// (0 or a subnormal), as the start dialog reads it.
std::optional<double> parseFiniteNumber(std::string_view text);

}  // namespace uf
