#include "numbers/decimal_conversion.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "numbers/row_text.h"

namespace uf {
namespace {

// A positive decimal: significant digits d1 ... dn and the power of ten of d1.
struct Significand {
    std::string digits;
    int power = 0;
};

// The n correctly rounded significant digits of v (positive, finite), 1 <= n <= 17.
Significand roundedDigits(double v, int n) {
    const std::string text = scientificText(v, n - 1);  // "d.ddde+XX"
    const std::size_t e = text.find('e');
    Significand s;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            s.digits += text[i];
    }
    s.power = std::atoi(text.c_str() + e + 1);
    return s;
}

// The significand one unit in its last digit up or down, with as many digits.
Significand neighbour(Significand s, bool up) {
    for (std::size_t i = s.digits.size(); i-- > 0;) {
        char& d = s.digits[i];
        if (d != (up ? '9' : '0')) {
            d = static_cast<char>(d + (up ? 1 : -1));
            break;
        }
        d = up ? '0' : '9';
    }
    if (s.digits[0] == '0') {
        if (up) {  // 99...9 became 00...0: 10...0, one power higher
            s.digits[0] = '1';
            ++s.power;
        } else {  // 10...0 became 09...9: 99...9, one power lower
            s.digits.erase(0, 1);
            s.digits += '9';
            --s.power;
        }
    }
    return s;
}

// The double nearest to the significand.
double valueOf(const Significand& s) {
    const int lastPower = s.power - static_cast<int>(s.digits.size()) + 1;
    return readDecimal(s.digits + "e" + std::to_string(lastPower)).value;
}

// The exponent form of std::to_chars: "d.ddde+XX", at least two exponent digits.
std::string exponentForm(const Significand& s) {
    std::string text(1, s.digits[0]);
    if (s.digits.size() > 1) {
        text += '.';
        text.append(s.digits, 1);
    }
    text += s.power < 0 ? "e-" : "e+";
    const int magnitude = std::abs(s.power);
    if (magnitude < 10)
        text += '0';
    return text + std::to_string(magnitude);
}

// The plain form of v with the significand s: the digits with the point in place; a whole
// number is written with all its digits, as "%.0f" writes it (2^55 is 36028797018963968, not
// 36028797018963970).
std::string plainForm(double v, const Significand& s) {
    const int n = static_cast<int>(s.digits.size());
    if (s.power < 0)
        return "0." + std::string(static_cast<std::size_t>(-s.power - 1), '0') + s.digits;
    if (s.power >= n - 1) {
        std::vector<char> buffer(static_cast<std::size_t>(s.power) + 8);
        const int length = std::snprintf(buffer.data(), buffer.size(), "%.0f", v);
        return std::string(buffer.data(), static_cast<std::size_t>(length > 0 ? length : 0));
    }
    const auto whole = static_cast<std::size_t>(s.power + 1);
    return s.digits.substr(0, whole) + "." + s.digits.substr(whole);
}

}  // namespace

std::string scientificText(double v, int precision) {
    // A leading digit, a point, the digits and "e-308" fit in precision + 8 characters.
    std::vector<char> buffer(static_cast<std::size_t>(precision) + 16);
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*e", precision, v);
    return std::string(buffer.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

std::string fixedText(double v, int precision) {
    // A sign, at most 309 digits before the point, the point and the digits after it.
    std::vector<char> buffer(static_cast<std::size_t>(precision) + 320);
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*f", precision, v);
    return std::string(buffer.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

std::string shortestText(double x) {
    const std::string sign = std::signbit(x) ? "-" : "";
    const double v = std::fabs(x);
    if (v == 0)
        return sign + "0";
    // The fewest digits n whose correctly rounded text reads back to v. Where the doubles'
    // spacing changes (at powers of two) the interval that reads back is wider above v than
    // below, so an n-digit neighbour of the rounded text may read back when the rounded one
    // does not; the nearer of those that do is taken.
    Significand shortest;
    for (int n = 1; n <= 17; ++n) {
        const Significand rounded = roundedDigits(v, n);
        if (valueOf(rounded) == v) {
            shortest = rounded;
            break;
        }
        const Significand up = neighbour(rounded, true);
        const Significand down = neighbour(rounded, false);
        const bool upReads = valueOf(up) == v;
        const bool downReads = valueOf(down) == v;
        if (upReads || downReads) {
            // Both cannot be nearer than the rounded text, which lies between them.
            shortest = upReads ? up : down;
            break;
        }
    }
    while (shortest.digits.size() > 1 && shortest.digits.back() == '0')
        shortest.digits.pop_back();
    const std::string plain = plainForm(v, shortest);
    const std::string exponent = exponentForm(shortest);
    return sign + (plain.size() <= exponent.size() ? plain : exponent);
}

DecimalValue readDecimal(const std::string& text) {
    DecimalValue read;
    read.value = std::strtod(text.c_str(), nullptr);
    bool nonZeroDigit = false;
    for (char c : text) {
        if (c == 'e' || c == 'E')
            break;
        nonZeroDigit = nonZeroDigit || (c >= '1' && c <= '9');
    }
    // strtod's errno also reports subnormal results, which are in range; the value tells.
    read.outOfRange = std::isinf(read.value) || (read.value == 0 && nonZeroDigit);
    return read;
}

std::optional<double> parseFiniteNumber(std::string_view text) {
    std::size_t i = 0;
    const auto digitsFrom = [&](std::size_t& at) {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at - start;
    };
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    const std::size_t mantissaStart = i;
    std::size_t digits = digitsFrom(i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits += digitsFrom(i);
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digitsFrom(i) == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    // Only a value beyond the largest double is refused; one below the smallest subnormal is
    // read as the nearest double.
    const DecimalValue read = readDecimal(std::string(text.substr(mantissaStart)));
    if (std::isinf(read.value))
        return std::nullopt;
    return negative ? -read.value : read.value;
}

std::optional<long long> parseWholeNumber(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

std::string exactText(double value) {
    char buffer[shortestTextMax];
    return std::string(buffer, writeShortest(buffer, value));
}

}  // namespace uf
