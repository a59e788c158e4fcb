#include "time/packed_time.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "numbers/frac_part.h"
#include "numbers/number_text.h"

namespace uf {
namespace {

// The digits of a packed time as typed: the whole hours and the first six decimal digits.
struct TypedTime {
    double hours = 0;                     // the whole hours, h
    int decimal[6] = {0, 0, 0, 0, 0, 0};  // minutes tens, units, seconds tens, ... (0 to 9 each)
};

// Reads a finite, positive packed time back in the digits it was typed with. The value is
// written to 15 significant digits, which always gives back the digits of a number typed with at
// most 15; the 16 digits of numberText show the stored double's error in a sixteenth digit for
// times from 8 h to 10 h and below 1 h (8.03 is " 8.029999999999999", 0.07 is
// " 7.000000000000001D-02"), which read as wrong minutes and seconds. Decimals beyond the sixth
// and beyond the fifteenth digit count as 0; the hours are those of the same 15 digits.
TypedTime typedTime(double a) {
    constexpr int significant = 15;
    char buffer[32];  // "d.dddddddddddddde+308"
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, a,
                                       std::chars_format::scientific, significant - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    char digits[significant];
    digits[0] = text[0];
    for (int k = 1; k < significant; ++k)
        digits[k] = text[static_cast<std::size_t>(k + 1)];
    int power = 0;  // power of ten of the first digit
    const std::size_t e = text.find('e');
    const char* exponent = text.data() + e + 1;
    if (*exponent == '+')
        ++exponent;
    std::from_chars(exponent, text.data() + text.size(), power);

    TypedTime t;
    if (power >= significant) {
        t.hours = std::floor(a);  // no decimal digit within the fifteen
        return t;
    }
    if (power >= 0)
        std::from_chars(digits, digits + power + 1, t.hours);
    for (int k = 1; k <= 6; ++k) {
        const int index = power + k;  // the digit standing at 10^-k
        if (index >= 0 && index < significant)
            t.decimal[k - 1] = digits[index] - '0';
    }
    return t;
}

}  // namespace

// Given a packed time HR.MISEHU, returns decimal hours; minutes and seconds are not limited to
// 59 and a negative value stands for the negated time. Infinity and NaN come back unchanged.
double packedTimeToHours(double packed) {
    const bool negative = packed < 0;
    const double a = std::fabs(packed);
    if (a == 0)
        return 0;
    if (!std::isfinite(a))
        return packed;
    const TypedTime t = typedTime(a);
    const double minutes = 10 * t.decimal[0] + t.decimal[1];
    const double seconds = 10 * t.decimal[2] + t.decimal[3];
    const double hundredths = 10 * t.decimal[4] + t.decimal[5];
    const double m = seconds / 60 + minutes + hundredths / 6000;  // minutes with their fraction
    const double hours = m / 60 + t.hours;
    return negative ? -hours : hours;
}

// Given decimal hours (0 up to 24), returns hours + whole minutes / 100 and its text; the
// minutes are truncated, so the value names the minute in which the time falls.
PackedTime hoursToPackedTime(double hours) {
    if (hours == 0) {
        PackedTime packed;
        packed.text.push_back('0');  // a lone zero, without numberText's leading blank
        return packed;
    }
    return packWholeMinutes(std::floor(hours), std::floor(60 * fracPart(hours)));
}

PackedTime packWholeMinutes(double wholeHours, double minutes) {
    PackedTime packed;
    packed.value = minutes / 100 + wholeHours;
    // Below 10^15 hours the digits are written as they are; numberText's sixteenth digit would
    // show the error of the stored double (0 h 07 is 0.07000000000000000666,
    // " 7.000000000000001D-02").
    const bool plainDigits = wholeHours >= 0 && wholeHours < 1e15 && minutes >= 0 && minutes < 100;
    if (!plainDigits) {
        packed.text = numberText(packed.value);
        return packed;
    }
    const auto whole = static_cast<long long>(wholeHours);
    const auto mins = static_cast<int>(minutes);
    char buffer[32];
    if (mins == 0)
        std::snprintf(buffer, sizeof buffer, " %lld", whole);  // " 13", and " 0" for 0 h 00
    else if (mins % 10 == 0)
        std::snprintf(buffer, sizeof buffer, " %.0lld.%d", whole, mins / 10);  // " 12.3"
    else
        std::snprintf(buffer, sizeof buffer, " %.0lld.%02d", whole, mins);  // " 3.25", " .07"
    packed.text = buffer;
    return packed;
}

}  // namespace uf
