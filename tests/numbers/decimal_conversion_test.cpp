// The printf and strtod conversions against std::to_chars and std::from_chars of the native C++
// library, which the number texts, the line input and the packed time used before: the same
// digits and the same doubles, so that the web build (without those) shows what the program shows.
#include "numbers/decimal_conversion.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace uf {
namespace {

// The buffer has room for the longest text asked for here: 800 places with sign, leading digit,
// point and exponent take 808 characters.
std::string toCharsScientific(double v, int precision) {
    static char buffer[1000];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, precision);
    // to_chars writes no terminating null, so the end pointer sets the length.
    return std::string(buffer, written.ptr);
}

// The next value of a fixed sequence of 64-bit patterns.
std::uint64_t nextBits(std::uint64_t& seed) {
    // Unsigned arithmetic wraps modulo 2^64, which is what the sequence relies on. The caller's
    // seed is advanced in place, so a fixed seed repeats the same values in each run.
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    return seed;
}

// Copies the bytes instead of converting the number, so the result can be a subnormal, an infinity
// or a NaN; the callers skip what is not finite.
double doubleOfBits(std::uint64_t bits) {
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

TEST(ScientificText, SameDigitsAsToChars) {
    // The precisions the program asks for (14, 19 and the exact expansions of up to 769 digits),
    // and the extremes of the range; ties at the last digit (0.5, 2.5, 1.25) go to even.
    const double fixed[] = {0.5,
                            2.5,
                            1.25,
                            0.1,
                            8.03,
                            0.07,
                            1e23,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min()};
    for (double v : fixed) {
        // With 0 places 2.5 is a tie and gives "2e+00"; with 1 place 1.25 gives "1.2e+00". At 800
        // places the exact expansion of a double has ended, and the rest must be zeros.
        for (int precision : {0, 1, 2, 14, 19, 40, 766, 800})
            ASSERT_EQ(scientificText(v, precision), toCharsScientific(v, precision))
                << v << " " << precision;
    }
    std::uint64_t seed = 0x2545F4914F6CDD1Du;
    for (int i = 0; i < 20000; ++i) {
        const double v = std::fabs(doubleOfBits(nextBits(seed)));
        if (!std::isfinite(v))
            continue;
        // A third of the values take 14 places, a third 19, and the rest sweep 0 to 799: i = 803
        // gives 3.
        const int precision = i % 3 == 0 ? 14 : i % 3 == 1 ? 19 : static_cast<int>(i % 800);
        ASSERT_EQ(scientificText(v, precision), toCharsScientific(v, precision))
            << v << " " << precision;
    }
}

// The overload without a format or precision picks the fewest digits that read back as the same
// double, and the shorter of the plain and exponent forms. Such a text has at most 24 characters,
// as in -2.2250738585072014e-308.
std::string toCharsShortest(double v) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, written.ptr);
}

TEST(ShortestText, SameTextAsToChars) {
    // Plain and exponent forms and the choice between them, zeros, the ends of the range, and
    // powers of two, where the doubles' spacing changes.
    const double fixed[] = {0.0,
                            -0.0,
                            1.0,
                            0.1,
                            -2.5,
                            2032.0,
                            1e15,
                            1e16,
                            1e21,
                            1e22,
                            1e23,
                            123456.0,
                            1.5e-5,
                            1e-7,
                            5e-324,
                            1.7976931348623157e308,
                            2.2250738585072014e-308,
                            9007199254740993.0,
                            0.3};
    for (double v : fixed)
        EXPECT_EQ(shortestText(v), toCharsShortest(v)) << toCharsShortest(v);
    // From the smallest subnormal, 2^-1074, to the largest power of two a double holds; ldexp is
    // exact over this whole range.
    for (int p = -1074; p <= 1023; ++p) {
        const double power = std::ldexp(1.0, p);
        ASSERT_EQ(shortestText(power), toCharsShortest(power)) << p;
        // The double just below a power of two. For normal numbers the spacing below the power is
        // half the spacing above it, so the range of texts that read back is lopsided there. For p
        // = -1074 this neighbour is 0.
        ASSERT_EQ(shortestText(std::nextafter(power, 0.0)),
                  toCharsShortest(std::nextafter(power, 0.0)))
            << p;
    }
    std::uint64_t seed = 0x853C49E6748FEA9Bu;
    for (int i = 0; i < 50000; ++i) {
        // Even rounds take raw bit patterns, mostly with long digits and large exponents; odd
        // rounds take numbers with up to three decimals, from 0 to 99.999, such as 12345 / 1000 =
        // 12.345.
        const double v = i % 2 == 0 ? doubleOfBits(nextBits(seed))
                                    : static_cast<double>(nextBits(seed) % 100000) / 1000;
        if (std::isfinite(v)) {
            ASSERT_EQ(shortestText(v), toCharsShortest(v)) << toCharsShortest(v);
        }
    }
}

TEST(FixedText, SameTextAsToChars) {
    std::uint64_t seed = 0x6A09E667F3BCC909u;
    for (int i = 0; i < 20000; ++i) {
        // The odd rounds give values from -100 to 99.9995 in steps of 0.0005, so negative numbers
        // and exact ties occur: 200500 / 2000 - 100 is 0.25.
        const double v = i % 2 == 0 ? doubleOfBits(nextBits(seed))
                                    : static_cast<double>(nextBits(seed) % 400000) / 2000 - 100;
        if (!std::isfinite(v))
            continue;
        // Every fifth round asks for 40 places, the others for 0 to 3: i = 5 gives 1, i = 9 gives
        // 40.
        const int precision = i % 5 == 4 ? 40 : i % 4;  // ties like 0.25 to one place among them
        char buffer[1200];
        const auto written =
            std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, precision);
        ASSERT_EQ(fixedText(v, precision), std::string(buffer, written.ptr)) << v;
    }
}

TEST(FiniteNumber, AcceptsWhatFromCharsReadsWholeAndTinyNumbers) {
    // from_chars' grammar with a "+" in front allowed, and a number below the smallest subnormal
    // read as the nearest double (strtod's) instead of refused.
    const char* texts[] = {"17",    "-17",   "17.5",    ".5",    "5.",      "-.5",      "1e5",
                           "1E-5",  "1e+05", "0e99999", "1e400", "1e-400",  "4.9e-324", "",
                           "-",     ".",     "+1",      "1e",    "1e+",     "1.2.3",    " 1",
                           "1 ",    "inf",   "nan",     "0x10",  "1,5",     "--1",      "12abc",
                           "1e5.5", "-0",    "+-1",     "++1",   "-1e-400", "+.5e-3"};
    for (const char* text : texts) {
        const std::string s(text);
        // from_chars refuses a leading "+", so one is stripped before the comparison. It stays
        // when another sign follows: "+-1" without its plus would be read as -1, but must be
        // refused.
        const bool plus = s.size() > 1 && s[0] == '+' && s[1] != '+' && s[1] != '-';
        const std::string unsigned_ = plus ? s.substr(1) : s;
        double fromChars = 0;
        const auto [end, ec] =
            std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), fromChars);
        // strtod supplies the value where from_chars reports only a range error: 0 for "1e-400",
        // infinity for "1e400".
        const double nearest = std::strtod(s.c_str(), nullptr);
        const bool whole = end == unsigned_.data() + unsigned_.size();
        // The range error alone does not tell too large from too small. The finite check does:
        // "1e-400" is accepted as 0, while "1e400" is refused, as are "inf" and "nan", which
        // from_chars reads without an error.
        const bool accepts = whole && (ec == std::errc() || ec == std::errc::result_out_of_range) &&
                             std::isfinite(nearest) && !unsigned_.empty();
        const std::optional<double> value = parseFiniteNumber(s);
        ASSERT_EQ(value.has_value(), accepts) << '"' << text << '"';
        if (accepts) {
            EXPECT_EQ(*value, nearest) << text;
            // -0.0 equals 0.0 under ==, so the sign of "-0" and "-1e-400" needs its own check.
            EXPECT_EQ(std::signbit(*value), std::signbit(nearest)) << text;
        }
    }
}

TEST(DecimalValue, SameDoublesAndRangeReportsAsFromChars) {
    // Among these are the edges of rounding. Half the smallest subnormal is about 2.47e-324, so
    // "2.4e-324" falls to 0 and is out of range, while "2.5e-324" rounds up and is not. The last
    // two texts lie just below and just above the midpoint of two neighbouring doubles, so their
    // final digits decide the result.
    const char* fixed[] = {"0",
                           "0.0",
                           "0e999999",
                           "1",
                           ".5",
                           "5.",
                           "0.1",
                           "8.03",
                           "1e23",
                           "1e308",
                           "1.8e308",
                           "1e309",
                           "1e-320",
                           "4.9e-324",
                           "2.4e-324",
                           "2.5e-324",
                           "1e-400",
                           "123456789012345678901234567890e-10",
                           "9007199254740993",
                           "0.30000000000000001665334536937734810635447502136230468749",
                           "0.30000000000000001665334536937734810635447502136230468751"};
    for (const char* text : fixed) {
        // from_chars leaves the variable untouched on a range error, so the value is compared only
        // when there is none.
        double expected = -1;
        const std::string s(text);
        const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), expected);
        const DecimalValue read = readDecimal(s);
        EXPECT_EQ(read.outOfRange, ec == std::errc::result_out_of_range) << text;
        if (ec != std::errc::result_out_of_range)
            EXPECT_EQ(read.value, expected) << text;
        else
            EXPECT_TRUE(read.value == 0 || std::isinf(read.value)) << text;
    }
    // Random doubles written with 17 to 25 significant digits and read back.
    std::uint64_t seed = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 20000; ++i) {
        const double v = std::fabs(doubleOfBits(nextBits(seed)));
        if (!std::isfinite(v))
            continue;
        // Seventeen significant digits already identify a double, and these texts come from finite
        // doubles, so none may be reported as out of range.
        const std::string text = toCharsScientific(v, 16 + i % 9);
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(readDecimal(text).value, expected) << text;
        ASSERT_FALSE(readDecimal(text).outOfRange) << text;
    }
}

}  // namespace
}  // namespace uf
