// Fuzzer: the two readers of typed numbers against the C library's strtod.
//
// parseNumber (the console's line input) ignores blanks anywhere and takes "D" as an exponent
// letter; once blanks are dropped and "D" read as "E", a text of the plain decimal form must give
// exactly strtod's double (the same bits, infinities for overflow and zeros or subnormals for
// underflow included). parseFiniteNumber (option values and star files) must give strtod's double
// for the plain decimal form when it is finite, and nothing for every other text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "numbers/decimal_conversion.h"
#include "numbers/number_text.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// True for [+-] digits [. digits] [e [+-] digits] with a digit in the mantissa.
bool isPlainDecimal(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    bool digits = false;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        if (i == start)
            return false;
    }
    return i == s.size();
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

[[noreturn]] void mismatch(const char* reader, const std::string& text, double got,
                           double expected) {
    std::fprintf(stderr, "%s(\"%s\") = %.17g, strtod gives %.17g\n", reader, text.c_str(), got,
                 expected);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double value = uf::parseNumber(text);

    std::string plain;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        plain += (c == 'D' || c == 'd') ? 'e' : c;
    }
    if (plain.find('\0') == std::string::npos && isPlainDecimal(plain)) {
        const double expected = std::strtod(plain.c_str(), nullptr);
        if (!sameBits(value, expected))
            mismatch("parseNumber", text, value, expected);
    }

    const std::optional<double> command = uf::parseFiniteNumber(text);
    if (text.find('\0') == std::string::npos && isPlainDecimal(text)) {
        const double expected = std::strtod(text.c_str(), nullptr);
        if (std::isfinite(expected) != command.has_value())
            mismatch("parseFiniteNumber", text, command.value_or(NAN), expected);
        if (command && !sameBits(*command, expected))
            mismatch("parseFiniteNumber", text, *command, expected);
    } else if (command) {
        mismatch("parseFiniteNumber", text, *command, NAN);
    }
    return 0;
}
