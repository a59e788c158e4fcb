#include "numbers/number_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace uf {
namespace {

// A non-negative decimal value: digits d1 ... dn and the power of ten of the last digit,
// value = digits x 10^lastPower. Zero is the empty digit string.
struct DecimalDigits {
    std::string digits;
    int lastPower = 0;
};

// Drops trailing zeros from the digits, raising the power of the last digit to match.
void dropTrailingZeros(DecimalDigits& d) {
    const std::size_t last = d.digits.find_last_not_of('0');
    if (last == std::string::npos) {
        d.digits.clear();
        d.lastPower = 0;
        return;
    }
    d.lastPower += static_cast<int>(d.digits.size() - 1 - last);
    d.digits.resize(last + 1);
}

// Adds one unit in the last digit; a carry out of the first digit adds a "1" in front.
void incrementLastDigit(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The exact decimal expansion of a finite, positive double. Given v = m x 2^k with m odd, its
// last non-zero decimal digit stands at 10^min(k, 0), so a scientific text with P = (power of the
// first digit) - min(k, 0) digits after the first is exact; one more digit guards against log10
// misjudging the first digit's power. At least 17 digits are always written.
DecimalDigits exactDigits(double v) {
    int binaryExponent = 0;
    const double fraction = std::frexp(v, &binaryExponent);  // v = fraction x 2^binaryExponent
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int lowestBit = binaryExponent - 53 + std::countr_zero(mantissa);
    const int firstPower = static_cast<int>(std::floor(std::log10(v)));
    const int precision = std::max(firstPower + 1 - std::min(lowestBit, 0), 16);

    // At most 769 digits, a point and "e-308".
    char buffer[800];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, precision);
    DecimalDigits d;
    d.digits.reserve(static_cast<std::size_t>(precision) + 1);
    const char* c = buffer;
    for (; c < written.ptr && *c != 'e'; ++c) {
        if (*c >= '0' && *c <= '9')
            d.digits.push_back(*c);
    }
    int firstDigitPower = 0;
    if (c < written.ptr) {
        ++c;
        if (*c == '+')
            ++c;
        std::from_chars(c, written.ptr, firstDigitPower);
    }
    d.lastPower = firstDigitPower - static_cast<int>(d.digits.size() - 1);
    return d;
}

// |x| (finite, not zero) to 16 significant digits, rounded half up at the 16th digit on the
// exact decimal value of the double, trailing zeros dropped.
//
// Most values are settled by their first 20 significant digits, correctly rounded: digits 17 to
// 20 of that text are the exact tail rounded to a whole number t of units of the 20th digit, so
// t >= 5001 means the exact tail is above one half and t <= 4999 below it (t = 10000 has already
// carried into the 16th digit, which is the rounding up it stands for). Only t = 5000 needs the
// exact expansion.
DecimalDigits sixteenDigits(double x) {
    const double v = std::fabs(x);
    // Whole numbers below 10^16 (dates, years) are their own digits.
    if (v < 1e16 && v == std::floor(v)) {
        DecimalDigits whole;
        whole.digits = std::to_string(static_cast<std::uint64_t>(v));
        dropTrailingZeros(whole);
        return whole;
    }
    char buffer[40];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 19);
    // buffer holds "d.ddddddddddddddddddde[+-]xx": 20 digits, then the power of the first.
    DecimalDigits d;
    d.digits.reserve(20);
    d.digits.push_back(buffer[0]);
    d.digits.append(buffer + 2, 19);
    if (d.digits.compare(16, 4, "5000") != 0) {
        int firstDigitPower = 0;
        const char* power = buffer + 22;  // past "e"
        if (*power == '+')
            ++power;
        std::from_chars(power, written.ptr, firstDigitPower);
        const bool roundUp = d.digits[16] >= '5';
        d.digits.resize(16);
        d.lastPower = firstDigitPower - 15;
        if (roundUp)
            incrementLastDigit(d.digits);  // 9999999999999999 becomes 1 and 16 zeros
        dropTrailingZeros(d);
        return d;
    }
    d = exactDigits(v);
    if (d.digits.size() > 16) {
        const bool roundUp = d.digits[16] >= '5';
        d.lastPower += static_cast<int>(d.digits.size() - 16);
        d.digits.resize(16);
        if (roundUp)
            incrementLastDigit(d.digits);  // 9999999999999999 becomes 1 and 16 zeros
    }
    dropTrailingZeros(d);
    return d;
}

// Appends d1, then a point and d2 ... dn when there is more than one digit, then "D", the sign
// and the power of d1 with at least two digits: "4.166666666666666D-02", "1D+100".
void appendExponentForm(std::string& text, const DecimalDigits& d) {
    text += d.digits[0];
    if (d.digits.size() > 1) {
        text += '.';
        text.append(d.digits, 1);
    }
    const int power = d.lastPower + static_cast<int>(d.digits.size()) - 1;
    text += 'D';
    text += power < 0 ? '-' : '+';
    const int magnitude = std::abs(power);
    if (magnitude < 10)
        text += '0';
    text += std::to_string(magnitude);
}

// Appends the plain form when it has room (-16 <= e and n + e <= 16), otherwise the exponent
// form; no sign character.
void appendUnsignedText(std::string& text, const DecimalDigits& d) {
    const int n = static_cast<int>(d.digits.size());
    const int e = d.lastPower;
    if (e < -16 || n + e > 16) {
        appendExponentForm(text, d);
    } else if (n + e <= 0) {
        text += '.';
        text.append(static_cast<std::size_t>(-(n + e)), '0');
        text += d.digits;
    } else if (e >= 0) {
        text += d.digits;
        text.append(static_cast<std::size_t>(e), '0');
    } else {
        const auto whole = static_cast<std::size_t>(n + e);
        text.append(d.digits, 0, whole);
        text += '.';
        text.append(d.digits, whole);
    }
}

// Appends the text of infinity or NaN: "INF" after its sign, or "NAN"; noSign is what stands in
// front when there is no "-" (a blank for numberText, nothing in a masked field).
void appendNonFinite(std::string& text, double x, const char* noSign) {
    text += std::isnan(x) || x > 0 ? noSign : "-";
    text += std::isnan(x) ? "NAN" : "INF";
}

// Rounds the digits half up to `places` decimal places, working on the decimal digits alone.
void roundToPlaces(DecimalDigits& d, int places) {
    if (d.digits.empty() || d.lastPower >= -places)
        return;
    const int keep = static_cast<int>(d.digits.size()) + d.lastPower + places;  // at 10^-places+
    if (keep < 0) {
        d.digits.clear();  // below a tenth of the last place: nothing rounds up
        d.lastPower = 0;
        return;
    }
    const bool roundUp = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    d.lastPower = -places;
    if (roundUp) {
        if (d.digits.empty())
            d.digits.push_back('0');
        incrementLastDigit(d.digits);
    }
    dropTrailingZeros(d);
}

// The digits of d standing at 10^0 and above, without leading zeros ("" below 1).
std::string integerDigits(const DecimalDigits& d) {
    const int whole = static_cast<int>(d.digits.size()) + d.lastPower;
    std::string text;
    if (d.digits.empty() || whole <= 0)
        return text;
    if (d.lastPower >= 0) {
        text = d.digits;
        text.append(static_cast<std::size_t>(d.lastPower), '0');
    } else {
        text.assign(d.digits, 0, static_cast<std::size_t>(whole));
    }
    return text;
}

// Appends exactly `places` digits of d after the point, zeros filled in as needed.
void appendFractionDigits(std::string& text, const DecimalDigits& d, int places) {
    std::string fraction(static_cast<std::size_t>(places), '0');
    const int n = static_cast<int>(d.digits.size());
    for (int i = 0; i < n; ++i) {
        const int place = -(d.lastPower + (n - 1 - i));  // 1 for tenths, 2 for hundredths, ...
        if (place >= 1 && place <= places) {
            fraction[static_cast<std::size_t>(place - 1)] = d.digits[static_cast<std::size_t>(i)];
        }
    }
    text += fraction;
}

}  // namespace

std::string numberText(double x) {
    std::string text;
    if (!std::isfinite(x)) {
        appendNonFinite(text, x, " ");
    } else if (x == 0) {
        text.append(" 0");
    } else {
        text.push_back(x < 0 ? '-' : ' ');
        appendUnsignedText(text, sixteenDigits(x));
    }
    return text;
}

// A field too wide for the mask by more than four characters is written as "%", then "-" for a
// negative value, then the value rounded to the mask's decimal places in the exponent layout of
// numberText: "%1.23456789D+06", "%-1D+10". Infinity and NaN give "%INF", "%-INF" and "%NAN".
std::string formatMasked(std::string_view mask, double x) {
    std::string text;
    if (!std::isfinite(x)) {
        text.push_back('%');
        appendNonFinite(text, x, "");
        return text;
    }
    const std::size_t point = mask.find('.');
    const bool hasPoint = point != std::string_view::npos;
    const int wholeWidth = static_cast<int>(hasPoint ? point : mask.size());      // I
    const int places = hasPoint ? static_cast<int>(mask.size() - point - 1) : 0;  // F

    DecimalDigits d;
    if (x != 0)
        d = sixteenDigits(x);
    roundToPlaces(d, places);
    const std::string whole = integerDigits(d);
    const int q = static_cast<int>(whole.size());
    const int s = x < 0 ? 1 : 0;

    if (q + s - wholeWidth > 4) {
        text.push_back('%');
        if (s)
            text.push_back('-');
        appendExponentForm(text, d);
        return text;
    }
    if (q + s > wholeWidth) {
        text.push_back('%');
    } else {
        const int used = s + (q > 0 ? q : (q + s < wholeWidth ? 1 : 0));
        text.assign(static_cast<std::size_t>(wholeWidth - used), ' ');
    }
    if (s)
        text += '-';
    if (q > 0) {
        text += whole;
    } else if (q + s < wholeWidth) {
        text += '0';
    }
    if (hasPoint) {
        text += '.';
        appendFractionDigits(text, d, places);
    }
    return text;
}

std::int16_t roundToInt(double x) {
    if (std::isnan(x))
        return -32768;
    if (x >= 32767)
        return 32767;
    if (x <= -32768)
        return -32768;
    // Within the range the floor and the remainder are exact; an exact half goes to the even one.
    const double below = std::floor(x);
    const double remainder = x - below;
    double nearest = below;
    if (remainder > 0.5 || (remainder == 0.5 && std::fmod(below, 2) != 0))
        nearest = below + 1;
    return static_cast<std::int16_t>(nearest);
}

}  // namespace uf
