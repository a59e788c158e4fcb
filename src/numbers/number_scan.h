#pragma once
// The reading of typed numbers: one scanner for the grammar of a number, used for a single value
// and for each field of a prompted line input.
#include <cstddef>
#include <string_view>

namespace uf {

// The number at the start of a text, and how much of the text it takes.
struct ScannedNumber {
    // Its value, correctly rounded; +-infinity beyond the range of a double (the line input
    // reports it as "Overflow"), zero with the sign read below the smallest subnormal, and 0 for
    // a number without digits.
    double value = 0;
    // Characters from the start of the text up to and including the last one that belongs to the
    // number (sign, digits, point, exponent letter, exponent sign and digits, and the blanks
    // between them); 0 when not even a sign or a point was read.
    std::size_t length = 0;
};

// Reads, skipping blanks, tabs, CR and LF anywhere: an optional sign, digits with at most one
// point, then, after at least one digit, optionally "D" or "E" (either case), an optional sign
// and digits ("1E" without digits reads as 1). It stops at the first character that cannot
// continue the number.
ScannedNumber scanNumber(std::string_view text);

// The value of the leading number of text by the rules of scanNumber; 0 when there is none.
double parseNumber(std::string_view text);

}  // namespace uf
