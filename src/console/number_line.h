#pragma once
// Reading the typed line of a prompted numeric input: count numbers separated by commas, each
// read by scanNumber (numbers/number_scan.h).
#include <string_view>
#include <vector>

namespace uf {

enum class NumberLineResult {
    accepted,  // values holds count numbers
    rejected,  // wrong separator, missing numbers, or something after the last number
    overflow,  // a number beyond the range of a double
};

// Reads count (1-3) numbers from line. Blanks, tabs, line feeds and carriage returns are ignored
// wherever they stand. Each number is an optional sign, digits with at most one point, then,
// after at least one digit, optionally "D" or "E" (either case), an optional sign and digits; a
// field without digits is 0 (so an empty line with count 1 gives 0). Numbers are separated by
// commas; after the last number only the end of the line may follow. On acceptance values holds
// the numbers, each the scanNumber value of its field; otherwise values is empty.
NumberLineResult parseNumberLine(std::string_view line, int count, std::vector<double>& values);

}  // namespace uf
