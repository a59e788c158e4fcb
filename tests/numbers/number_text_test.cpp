/*
 * Checks how numbers are written, read and rounded to 16-bit integers. Tables of exact texts fix
 * the layouts of numberText and formatMasked, and a reference built from printf's full expansion
 * checks numberText's digits on random doubles. The parsing and rounding tests cover malformed
 * input, ties and values out of range.
 */
#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace uf {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The text keeps its first character for the sign: a blank for zero, positive numbers and NaN, a
// minus otherwise.
struct TextCase {
    double value;
    const char* text;
};

// At most sixteen significant digits are shown, without a zero before the point. The plain form
// holds while the digits fit in sixteen places: 1e-16 is plain, but 1.5e-16 would need seventeen
// and turns to the D form, as does 1e16 with its seventeen digits.
TEST(NumberText, PlainAndExponentForms) {
    const TextCase cases[] = {
        {0.0, " 0"},
        {-0.0, " 0"},
        {100, " 100"},
        {7.0, " 7"},
        {12.5, " 12.5"},
        {0.5, " .5"},
        {-0.25, "-.25"},
        {0.001, " .001"},
        {2451545, " 2451545"},
        {1.0 / 3, " .3333333333333333"},
        {-1.0 / 3, "-.3333333333333333"},
        {2.0 / 3, " .6666666666666666"},  // stored as 0.66666666666666662965...
        // The sixteenth digit of 1/24 would stand seventeen places after the point.
        {1.0 / 24, " 4.166666666666666D-02"},
        {1e15, " 1000000000000000"},
        {1e16, " 1D+16"},
        {1e-16, " .0000000000000001"},
        {1.5e-16, " 1.5D-16"},
        {1e-17, " 1D-17"},
        {150000, " 150000"},
        {-2.5e20, "-2.5D+20"},
        {1e100, " 1D+100"},
        {1e-100, " 1D-100"},
        {123456789012345678.0, " 1.234567890123457D+17"},
        {std::numeric_limits<double>::max(), " 1.797693134862316D+308"},
        {std::numeric_limits<double>::denorm_min(), " 4.940656458412465D-324"},
        {std::numeric_limits<double>::min(), " 2.225073858507201D-308"},
        {23.5959, " 23.5959"},
        {0.1, " .1"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(numberText(c.value), c.text) << c.text;
}

TEST(NumberText, RoundsHalfUpOnTheExactValue) {
    const TextCase cases[] = {
        // Seventeen significant digits, the last an exact 5: half up, not to even.
        {1000000000000000.5, " 1000000000000001"},
        {1000000000000001.5, " 1000000000000002"},
        {1000000000000000.25, " 1000000000000000"},
        {-1000000000000000.5, "-1000000000000001"},
        {999999999999999.875, " 999999999999999.9"},
        // Stored as 9.9999999999999995474e-07 and 9.9999999999999998322e+23: the rounding
        // carries through sixteen nines into a new leading 1.
        {1e-6, " .000001"},
        {1e24, " 1D+24"},
        // The sixteenth digit shows where the stored value is not the typed one.
        {8.03, " 8.029999999999999"},
        {0.07, " 7.000000000000001D-02"},
        // 0.285 is stored as 0.28499999999999997557...; its sixteen digits round up.
        {0.285, " .285"},
        // 1e-16 is stored as 9.99999999999999979e-17.
        {1e-16, " .0000000000000001"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(numberText(c.value), c.text) << c.text;
}

// The significant digits of |x| rounded half up at the 16th, from the full exact expansion that
// printf writes, trailing zeros dropped.
std::string referenceDigits(double x) {
    static char buffer[1200];
    // 1001 significant digits are more than any double's exact expansion has, so nothing is
    // rounded by printf itself.
    std::snprintf(buffer, sizeof buffer, "%.1000e", std::fabs(x));
    std::string digits;
    // Stops at the exponent letter, so the exponent's own digits are not collected.
    for (const char* c = buffer; *c != 'e'; ++c) {
        if (*c >= '0' && *c <= '9')
            digits.push_back(*c);
    }
    // Index 16 is the seventeenth digit. Because the expansion is exact, this digit alone tells
    // whether the rest is at least half a unit of the sixteenth.
    const bool up = digits[16] >= '5';
    digits.resize(16);
    if (up) {
        int i = 15;
        // Carries through trailing nines. For 1e-6, stored as 9.9999999999999995474e-07, all
        // sixteen digits turn to 0, i ends at -1 and a new 1 goes in front; with the zeros
        // dropped, "1" is left.
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i];
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

// The significant digits shown by numberText: the digits before any exponent, without leading
// and trailing zeros.
std::string shownDigits(const std::string& text) {
    std::string digits;
    // Without a D, find returns npos and substr keeps the whole text.
    for (char c : text.substr(0, text.find('D'))) {
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    }
    // Zeros that only place the point are dropped, so " .001" gives "1" and " 150000" gives "15",
    // comparable with referenceDigits.
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

TEST(NumberText, DigitsMatchTheExactExpansionOverRandomDoubles) {
    std::uint64_t seed = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        double x = 0;
        // The shift clears the sign bit, so x is not negative.
        const std::uint64_t bits = seed >> 1;
        std::memcpy(&x, &bits, sizeof x);
        // Zero is skipped because it has no significant digits to compare.
        if (!std::isfinite(x) || x == 0)
            continue;
        // Every fourth value a short decimal, the kind typed in the dialog and its neighbours.
        if (i % 4 == 0)
            x = std::nextafter(static_cast<double>(i % 5000) / 64 + 0.005, 0.0);
        // Only the digits are compared here; the position of the point and the exponent are left
        // to the tables above.
        ASSERT_EQ(shownDigits(numberText(x)), referenceDigits(x)) << numberText(x);
    }
}

TEST(NumberText, InfinityAndNanAreShortTexts) {
    EXPECT_EQ(numberText(inf), " INF");
    EXPECT_EQ(numberText(-inf), "-INF");
    EXPECT_EQ(numberText(nan), " NAN");
    EXPECT_EQ(numberText(-nan), " NAN");
}

struct MaskCase {
    const char* mask;
    double value;
    const char* text;
};

// The mask sets the width and the number of places. A minus sign uses up one position, and a text
// wider than the mask is written in full after a "%": -12.3 needs six characters where "##.##" has
// five. 0.285 gives 0.29 although it is stored slightly below 0.285, as rounding its sixteen-digit
// form half up does.
TEST(FormatMasked, FieldsOfTheMasks) {
    const MaskCase cases[] = {
        {"##.##", 5.5, " 5.50"},
        {"##.##", 0.5, " 0.50"},
        {"##.##", -0.5, "-0.50"},
        {"##.##", 0.004, " 0.00"},
        {"##.##", 0.005, " 0.01"},
        {"##.##", 0.125, " 0.13"},
        {"##.##", 0.285, " 0.29"},
        {"##.##", 0.999, " 1.00"},
        {"##.##", 100, "%100.00"},
        {"##.##", 0, " 0.00"},
        {"##.##", -0.0, " 0.00"},
        {"##.##", 12.345, "12.35"},
        {"##.##", 23.59, "23.59"},
        {"##.##", -0.004, "-0.00"},  // the sign of x even when the
                                     // rounded value is zero
        {"##.##", -12.3, "%-12.30"},
        {"##.##", -99.999, "%-100.00"},
        {"###.#", 1.25, "  1.3"},
        {"###.#", 0.04, "  0.0"},
        {"###.#", 1000, "%1000.0"},
        {"###.#", 9.96, " 10.0"},
        {"###.#", -35.02, "-35.0"},
        {"####", 0.3, "   0"},
        {"####", 0.7, "   1"},
        {"####", 2.5, "   3"},
        {"####", 999, " 999"},
        {"####", 10000, "%10000"},
        {"####", 99999, "%99999"},
        {"####", 99999.5, "%100000"},
        {"####", -0.3, "  -0"},
        {"####", -999, "-999"},
        {"####", -1000, "%-1000"},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(formatMasked(c.mask, c.value), c.text) << c.mask << " " << c.text;
    }
}

// A value far wider than the mask leaves the plain form: 99999.5 in "####" is still "%100000", but
// 123456789 takes the D exponent.
TEST(FormatMasked, FarTooWideUsesExponentLayout) {
    const MaskCase cases[] = {
        {"####", 123456789, "%1.23456789D+08"},
        {"####", -1e10, "%-1D+10"},
        {"##.##", 1234567.891, "%1.23456789D+06"},  // rounded to the mask's two places first
        {"##.##", 1e300, "%1D+300"},
        {"####", 1e20, "%1D+20"},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(formatMasked(c.mask, c.value), c.text) << c.mask << " " << c.text;
    }
}

// The blank that numberText puts before INF and NAN is missing after the "%".
TEST(FormatMasked, InfinityAndNanInThePercentForm) {
    EXPECT_EQ(formatMasked("##.##", inf), "%INF");
    EXPECT_EQ(formatMasked("####", -inf), "%-INF");
    EXPECT_EQ(formatMasked("###.#", nan), "%NAN");
}

struct ParseCase {
    const char* text;
    double value;
};

// Blanks, tabs and line ends are skipped even inside a number, so "1 2" is 12. Reading stops at
// the first character that cannot continue the number: "1.2.3" gives 1.2, and an exponent without
// digits, as in "1D+", is ignored. D and E both mark an exponent, in either case. With no digits
// in front the result is 0.
TEST(ParseNumber, ReadsTheLeadingNumber) {
    const ParseCase cases[] = {
        {"", 0},
        {"abc", 0},
        {"1 2", 12},
        {"2.5D2", 250},
        {"2.5E2", 250},
        {"2.5d-1", 0.25},
        {"2.5e+1", 25},
        {"1.2.3", 1.2},
        {" -\t1\r\n5 . 5", -15.5},
        {"+7", 7},
        {".5", 0.5},
        {"5.", 5},
        {"-", 0},
        {".", 0},
        {"-.", 0},
        {"--5", 0},
        {"E5", 0},
        {"1E", 1},
        {"1D+", 1},
        {"1D 2", 100},
        {"12abc", 12},
        {"1,2", 1},
        {"0.1", 0.1},
        {"2451545.123456789", 2451545.123456789},
        {"0.000000000000000000000000000001", 1e-30},
        {"00012.5", 12.5},
        {"0e999999999999999999", 0},
        {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
        {"1797693134862315708145274237317043567981e269", std::numeric_limits<double>::max()},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.value) << c.text;
}

// Overflow gives an infinity of the number's sign, and underflow a zero that keeps its sign. The
// twenty-digit exponents do not fit a 64-bit integer, yet must still act as huge ones.
TEST(ParseNumber, BeyondTheRangeOfADouble) {
    EXPECT_EQ(parseNumber("1e400"), inf);
    EXPECT_EQ(parseNumber("-1D400"), -inf);
    EXPECT_EQ(parseNumber("1D99999999999999999999"), inf);
    EXPECT_EQ(parseNumber("99999999999999999999e300"), inf);
    EXPECT_EQ(parseNumber("0.0000001e-320"), 0);
    EXPECT_EQ(parseNumber("1e-400"), 0);
    EXPECT_TRUE(std::signbit(parseNumber("-1e-400")));
    EXPECT_EQ(parseNumber("1e-99999999999999999999"), 0);
}

struct RoundCase {
    double value;
    std::int16_t rounded;
};

TEST(RoundToInt, NearestWithTiesToEven) {
    const RoundCase cases[] = {
        {16.5, 16},       {17.5, 18},
        {-0.5, 0},        {2.5, 2},
        {3.5, 4},         {-2.5, -2},
        {-3.5, -4},       {1.4, 1},
        {-1.6, -2},       {0.49999999999999994, 0},
        {0, 0},           {-0.0, 0},
        {319.5, 320},     {32766.5, 32766},
        {32767.4, 32767}, {-32767.5, -32768},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(roundToInt(c.value), c.rounded) << c.value;
}

// 32767.5 would tie to 32768 and is clamped to 32767. NaN gives the lowest value. 4503599627370497
// is 2^52 + 1, whose low 16 bits are 1, so cutting it to 16 bits instead of clamping would show up
// here.
TEST(RoundToInt, ClampsOutOfRangeAndNan) {
    const RoundCase cases[] = {
        {32767.5, 32767},   {32768, 32767},
        {1e300, 32767},     {inf, 32767},
        {-32768.5, -32768}, {-32769, -32768},
        {-1e300, -32768},   {-inf, -32768},
        {nan, -32768},      {4503599627370497.0, 32767},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(roundToInt(c.value), c.rounded) << c.value;
}

}  // namespace
}  // namespace uf
