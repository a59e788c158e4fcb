#pragma once
// The exact text forms of numbers on the screen, the reading of typed numbers, and the rounding
// of coordinates to pixels.
#include <cstdint>
#include <string>
#include <string_view>

namespace uf {

// Decimal text of x: a blank or "-", then 16 significant digits rounded half up on the exact
// value, trailing zeros dropped; plain form or exponent form with "D" (" 1D+16").
std::string numberText(double x);

// x in a fixed-width field described by a mask of "#" with at most one "." ("##.##", "###.#",
// "####"); a field too narrow is widened and marked with a leading "%".
std::string formatMasked(std::string_view mask, double x);

// Value of the leading number of text (blanks ignored anywhere, "D" or "E" exponents); 0 when
// there is none.
double parseNumber(std::string_view text);

// Nearest 16-bit integer, ties to even; values beyond the range are clamped, NaN gives -32768.
std::int16_t roundToInt(double x);

}  // namespace uf
