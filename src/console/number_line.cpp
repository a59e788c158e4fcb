#include "console/number_line.h"

#include <charconv>
#include <string>
#include <system_error>

#include "numbers/number_text.h"

namespace uf {
namespace {

bool isIgnored(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isExponentLetter(char c) {
    return c == 'D' || c == 'd' || c == 'E' || c == 'e';
}

// One number read from the line: where it ends, and its digits without blanks.
struct ScannedNumber {
    std::size_t end = 0;    // index just past the last character that belongs to it
    bool negative = false;  // a "-" in front
    std::string mantissa;   // digits and at most one point, as typed
    std::string exponent;   // exponent digits, empty when there is none
    bool exponentNegative = false;
    bool hasDigits = false;  // the mantissa has at least one digit
};

std::size_t skipIgnored(std::string_view line, std::size_t at) {
    while (at < line.size() && isIgnored(line[at]))
        ++at;
    return at;
}

// Reads the number that starts at index start (blanks ignored throughout): it stops at the first
// character that cannot continue the number.
ScannedNumber scanNumber(std::string_view line, std::size_t start) {
    ScannedNumber n;
    std::size_t at = skipIgnored(line, start);
    n.end = at;
    if (at < line.size() && (line[at] == '+' || line[at] == '-')) {
        n.negative = line[at] == '-';
        n.end = ++at;
    }
    bool point = false;
    for (at = skipIgnored(line, at); at < line.size(); at = skipIgnored(line, at)) {
        const char c = line[at];
        if (isDigit(c)) {
            n.hasDigits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        n.mantissa += c;
        n.end = ++at;
    }
    if (!n.hasDigits || at >= line.size() || !isExponentLetter(line[at]))
        return n;
    n.end = ++at;
    at = skipIgnored(line, at);
    if (at < line.size() && (line[at] == '+' || line[at] == '-')) {
        n.exponentNegative = line[at] == '-';
        n.end = ++at;
    }
    for (at = skipIgnored(line, at); at < line.size() && isDigit(line[at]);
         at = skipIgnored(line, at)) {
        n.exponent += line[at];
        n.end = ++at;
    }
    return n;
}

// True when the number's value lies beyond the largest double.
bool overflows(const ScannedNumber& n) {
    if (!n.hasDigits)
        return false;
    std::string text = n.mantissa;
    if (!n.exponent.empty()) {
        text += n.exponentNegative ? "e-" : "e";
        text += n.exponent;
    }
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc::result_out_of_range)
        return false;
    // Out of range is either too large or too small; a tiny value is not an overflow. Its
    // magnitude: the position of the first non-zero digit from the point, plus the exponent.
    long long position = 0;  // 10^(position - 1) <= |mantissa| < 10^position
    bool seenPoint = false, seenNonZero = false;
    long long integerDigits = 0, leadingFractionZeros = 0;
    for (char c : n.mantissa) {
        if (c == '.') {
            seenPoint = true;
        } else if (!seenNonZero && c == '0') {
            if (seenPoint)
                ++leadingFractionZeros;
        } else {
            seenNonZero = true;
            if (!seenPoint)
                ++integerDigits;
        }
    }
    position = integerDigits > 0 ? integerDigits : -leadingFractionZeros;
    long long exponent = 0;
    for (char c : n.exponent) {
        exponent = exponent * 10 + (c - '0');
        if (exponent > 1'000'000'000)
            break;  // far beyond either end of the range
    }
    if (n.exponentNegative)
        exponent = -exponent;
    return position + exponent > 0;
}

}  // namespace

NumberLineResult parseNumberLine(std::string_view line, int count, std::vector<double>& values) {
    values.clear();
    std::vector<double> read;
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t start = at;
        const ScannedNumber n = scanNumber(line, start);
        if (overflows(n))
            return NumberLineResult::overflow;
        read.push_back(parseNumber(line.substr(start, n.end - start)));
        at = skipIgnored(line, n.end);
        if (i + 1 < count) {
            if (at >= line.size() || line[at] != ',')
                return NumberLineResult::rejected;
            ++at;
        } else if (at != line.size()) {
            return NumberLineResult::rejected;
        }
    }
    values = std::move(read);
    return NumberLineResult::accepted;
}

}  // namespace uf
