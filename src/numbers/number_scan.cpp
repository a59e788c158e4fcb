#include "numbers/number_scan.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <system_error>

#include "numbers/ascii.h"

namespace uf {
namespace {

bool isIgnored(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The characters of a text one by one, blanks skipped: peek looks at the next one that counts,
// take consumes it and marks the number's end just past it.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}
    // The next character that counts, in upper case, or '\0' at the end.
    char peek() {
        while (at_ < text_.size() && isIgnored(text_[at_]))
            ++at_;
        return at_ < text_.size() ? asciiUpper(text_[at_]) : '\0';
    }
    void take() { end_ = ++at_; }
    std::size_t end() const { return end_; }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
};

// The value of mantissa (digits and at most one point, at least one of them not zero) times
// 10^exponent, correctly rounded; +-infinity and zero beyond the ends of the double range.
double decimalValue(const std::string& mantissa, std::size_t firstNonZero, long exponent) {
    std::string number(1, '0');
    number += mantissa;
    number += 'e';
    number += std::to_string(exponent);
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small: the power of ten of the first non-zero digit tells which.
        const std::size_t pointAt = std::min(mantissa.find('.'), mantissa.size());
        const long digitPower = firstNonZero < pointAt
                                    ? static_cast<long>(pointAt - firstNonZero) - 1
                                    : -static_cast<long>(firstNonZero - pointAt);
        value = digitPower + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

}  // namespace

ScannedNumber scanNumber(std::string_view text) {
    Reader in(text);
    bool negative = false;
    if (in.peek() == '+' || in.peek() == '-') {
        negative = in.peek() == '-';
        in.take();
    }
    std::string mantissa;  // the digits and the point, as read
    bool sawDigit = false;
    bool sawPoint = false;
    for (char c = in.peek(); isDigit(c) || (c == '.' && !sawPoint); c = in.peek()) {
        mantissa += c;
        in.take();
        if (c == '.') {
            sawPoint = true;
        } else {
            sawDigit = true;
        }
    }
    if (!sawDigit)
        return ScannedNumber{0, in.end()};

    // The exponent, held within a bound far beyond the double range so that it cannot overflow.
    long exponent = 0;
    if (in.peek() == 'D' || in.peek() == 'E') {
        in.take();
        bool exponentNegative = false;
        if (in.peek() == '+' || in.peek() == '-') {
            exponentNegative = in.peek() == '-';
            in.take();
        }
        for (char c = in.peek(); isDigit(c); c = in.peek()) {
            exponent = std::min(exponent * 10 + (c - '0'), 100000000L);
            in.take();
        }
        if (exponentNegative)
            exponent = -exponent;
    }
    const std::size_t firstNonZero = mantissa.find_first_of("123456789");
    const double value =
        firstNonZero == std::string::npos ? 0.0 : decimalValue(mantissa, firstNonZero, exponent);
    return ScannedNumber{negative ? -value : value, in.end()};
}

double parseNumber(std::string_view text) {
    return scanNumber(text).value;
}

}  // namespace uf
