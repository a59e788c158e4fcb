#include "numbers/row_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numbers/decimal_conversion.h"

namespace uf {
namespace {

std::string written(double x) {
    char buffer[shortestTextMax];
    return std::string(buffer, writeShortest(buffer, x));
}

std::string percent17g(double x) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", x);
    return buffer;
}

// The significant digits of a number's text: no sign, point, exponent, leading or trailing zeros.
std::string digitsOf(const std::string& text) {
    std::string digits;
    for (const char c : text) {
        if (c == 'e')
            break;
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0'))
            digits += c;
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits;
}

// True for a text without point or exponent.
bool wholeInPlainForm(const std::string& text) {
    return text.find_first_of(".e") == std::string::npos;
}

// Doubles of every kind: random bit patterns (all exponents, subnormals), the table's numbers
// (Julian Days, offsets in radii and arc seconds, magnitudes, angles), decimals written with few
// digits, and the edges.
std::vector<double> samples() {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.1,
                                  0.10000000000000001,
                                  2461397.375,
                                  2461397.4166666665,
                                  1e-5,
                                  0.0001234,
                                  123456789012345678.0,
                                  9007199254740993.0,
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max()};
    std::mt19937_64 random(27);
    for (int k = 0; k < 200000; ++k) {
        const std::uint64_t bits = random();
        double x = 0;
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x))
            values.push_back(x);
    }
    std::uniform_real_distribution<double> jd(-34803576.5, 38245309.5);
    std::uniform_real_distribution<double> offset(-60, 60);
    std::uniform_real_distribution<double> angle(0, 360);
    for (int k = 0; k < 50000; ++k) {
        values.push_back(jd(random));
        values.push_back(offset(random));
        values.push_back(angle(random));
        values.push_back(std::round(offset(random) * 1000) / 1000);
    }
    return values;
}

TEST(RowText, EveryDoubleReadsBackBitForBitInTheShortestText) {
    int k = 0;
    for (const double x : samples()) {
        const std::string text = written(x);
        ASSERT_LE(text.size(), shortestTextMax);
        const double back = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(std::memcmp(&back, &x, sizeof x), 0) << text;
        // The form std::to_chars gives; the web page's conversion (slower) gives it too.
        char buffer[64];
        const std::string toChars(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
        ASSERT_EQ(text, toChars);
        if (++k % 16 == 0) {
            ASSERT_EQ(shortestText(x), text);
        }
        // No shorter digits read back: one digit fewer, correctly rounded, is another double
        // (but for whole numbers past 2^53, which the plain form writes with all their digits).
        const std::string digits = digitsOf(text);
        if (digits.size() > 1 && !wholeInPlainForm(text)) {
            char fewer[64];
            std::snprintf(fewer, sizeof fewer, "%.*e", static_cast<int>(digits.size()) - 2, x);
            ASSERT_NE(std::strtod(fewer, nullptr), x) << text;
        }
    }
}

TEST(RowText, TheTextOfPercent17gWhereItsDigitsAreAlreadyTheShortest) {
    int seventeen = 0;
    for (const double x : samples()) {
        const std::string text = written(x);
        const std::string old = percent17g(x);
        if (digitsOf(text).size() < 17 || (wholeInPlainForm(text) && std::fabs(x) >= 1e17))
            continue;  // "%.17g" wrote digits that are not needed (0.10000000000000001 is 0.1),
                       // or a whole number has more than 17 digits in the plain form
        ++seventeen;
        ASSERT_EQ(digitsOf(text), digitsOf(old)) << old;
        if (std::fabs(x) < 1e17) {
            ASSERT_EQ(text, old);  // beyond, "%.17g" may take the exponent form, to_chars the plain
        }
    }
    EXPECT_GT(seventeen, 100000);
    EXPECT_EQ(written(0.10000000000000001), "0.1");
    EXPECT_EQ(written(2461397.4166666665), "2461397.4166666665");
    EXPECT_EQ(written(-0.0), "-0");
    EXPECT_EQ(written(1e-5), "1e-05");
    EXPECT_EQ(written(123456789012345678.0), "123456789012345680");
}

TEST(RowText, ARowOfTextsAndNumbersInOneBuffer) {
    TextRow row;
    for (int k = 0; k < 3; ++k) {
        row.clear();
        row.text("2461397.375,Ariel");
        for (const double x : {5.25, -0.1, 14.234322180989967}) {
            row.text(',');
            row.number(x);
        }
        EXPECT_EQ(row.view(), "2461397.375,Ariel,5.25,-0.1,14.234322180989967");
    }
    row.clear();
    row.number(std::numeric_limits<double>::infinity());
    row.text(',');
    row.number(std::nan(""));
    EXPECT_EQ(row.view(), "inf,nan");
}

}  // namespace
}  // namespace uf
