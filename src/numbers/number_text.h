#pragma once
// The exact text forms of numbers on the screen and the rounding of coordinates to pixels; the
// reading of typed numbers is in numbers/number_scan.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "numbers/number_scan.h"  // parseNumber, the reading of typed numbers

namespace uf {

// Decimal text of x: a blank or "-", then 16 significant digits rounded half up on the exact
// value, trailing zeros dropped; plain form or exponent form with "D" (" 1D+16").
std::string numberText(double x);

// x in a fixed-width field described by a mask of "#" with at most one "." ("##.##", "###.#",
// "####"); a field too narrow is widened and marked with a leading "%".
std::string formatMasked(std::string_view mask, double x);

// Nearest 16-bit integer, ties to even; values beyond the range are clamped, NaN gives -32768.
std::int16_t roundToInt(double x);

}  // namespace uf
