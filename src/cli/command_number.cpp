#include "cli/command_number.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace uf {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number of digits at the start of text.
std::size_t digitsAt(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n]))
        ++n;
    return n;
}

// True when the whole text has the decimal form described in the header.
bool isDecimalForm(std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        text.remove_prefix(1);
    std::size_t digits = digitsAt(text);
    text.remove_prefix(digits);
    if (!text.empty() && text[0] == '.') {
        text.remove_prefix(1);
        const std::size_t fraction = digitsAt(text);
        text.remove_prefix(fraction);
        digits += fraction;
    }
    if (digits == 0)
        return false;
    if (!text.empty() && (text[0] == 'e' || text[0] == 'E')) {
        text.remove_prefix(1);
        if (!text.empty() && (text[0] == '+' || text[0] == '-'))
            text.remove_prefix(1);
        const std::size_t exponent = digitsAt(text);
        if (exponent == 0)
            return false;
        text.remove_prefix(exponent);
    }
    return text.empty();
}

}  // namespace

std::optional<double> parseFiniteNumber(std::string_view text) {
    if (!isDecimalForm(text))
        return std::nullopt;
    // strtod rounds correctly; past the largest double it gives infinity, below the smallest
    // subnormal it gives zero (both with ERANGE, which only the first makes an error here).
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace uf
