#pragma once
// Decimal digits of doubles and doubles of decimal digits, through the C library's printf and
// strtod. Both are correctly rounded in glibc and in the web build's C library, so the native
// program and the web page read and write the same digits (the web build's C++ library has no
// std::to_chars with a precision and no std::from_chars for doubles).
#include <optional>
#include <string>
#include <string_view>

namespace uf {

// Given a finite double v and a count of digits after the point (0 to 800), returns its
// scientific text as "%.*e" writes it: "d.ddd...e+XX" (or "e-XX"), the digits correctly rounded
// from the exact binary value, exact ties to even. The same text as std::to_chars with
// std::chars_format::scientific and that precision.
std::string scientificText(double v, int precision);

// Given a finite double v and a count of digits after the point (0 to 800), returns its plain
// text as "%.*f" writes it ("-2.5", "17.0"): the same text as std::to_chars with
// std::chars_format::fixed and that precision.
std::string fixedText(double v, int precision);

// Given a finite double x, returns the shortest text that reads back to x, as std::to_chars(x)
// writes it: the fewest significant digits that round-trip (the nearest such when there are
// two), in plain form ("0.1", "2032", "-0") or exponent form ("1e+16", "5e-324"), whichever is
// shorter, the plain form on a tie.
std::string shortestText(double x);

// A decimal text read as a double.
struct DecimalValue {
    double value = 0;         // the nearest double, correctly rounded (ties to even)
    bool outOfRange = false;  // beyond the largest double (value infinite) or below half the
                              // smallest subnormal with a non-zero digit (value zero)
};

// Given digits with at most one point and an optional exponent "e" or "E" [sign] digits, no sign in
// front and nothing else, returns the nearest double. The same value and range report as
// std::from_chars.
DecimalValue readDecimal(const std::string& text);

// The one reader of a decimal number given as a whole text (an option's value, a field of a star
// file). Given a text of the form [+|-]digits[.digits][(e|E)[+|-]digits] (at least one digit
// before the exponent; ".5" and "5." are numbers); returns the nearest double, correctly rounded.
// A number too small for a double is no error: it reads as the nearest subnormal or a zero of its
// sign, as the start dialog reads it. Returns nothing for any other text (empty, blanks,
// trailing characters, "nan", "inf", hexadecimal forms) and for a number beyond the largest
// double.
std::optional<double> parseFiniteNumber(std::string_view text);

// The words after the quoted value when parseFiniteNumber refuses it.
inline constexpr const char* notAFiniteNumber = "is not a finite number";

// Given a decimal text; returns its whole number when the whole text is one that fits a long
// long (an optional sign and decimal digits, as std::strtoll reads them in base 10).
std::optional<long long> parseWholeNumber(const std::string& text);

// A double in the shortest text that reads back to the same value (writeShortest: "0.1", not
// "0.10000000000000001").
std::string exactText(double value);

}  // namespace uf
