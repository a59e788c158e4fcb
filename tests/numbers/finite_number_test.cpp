/*
 * Checks which texts parseFiniteNumber accepts and which double each gives. A text must be a
 * decimal number from its first character to its last and have a finite value; otherwise the
 * result is empty. Too small a number is accepted as zero, too large a one is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "numbers/decimal_conversion.h"

namespace uf {
namespace {

TEST(CommandNumber, WholeFiniteNumbersOnly) {
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    const std::vector<Case> cases = {
        {"2451545", 2451545.0},
        {"-7.25", -7.25},
        {"1e308", 1e308},
        {"1e-400", 0.0},  // below the double range: rounds to 0, as the start dialog reads it
        {"1e309", std::nullopt},
        {"-1e309", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"", std::nullopt},
        {"2451545x", std::nullopt},
        {"2451545 ", std::nullopt},
        {"twelve", std::nullopt},
    };
    for (const Case& c : cases) {
        // Comparing the optionals checks refusal and value at once: an empty result equals nullopt
        // and no number.
        EXPECT_EQ(parseFiniteNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(CommandNumber, DecimalNumbersWithFiniteValues) {
    struct Case {
        const char* text;
        double value;
    };
    const Case accepted[] = {
        {"1", 1},
        {"-0.5", -0.5},
        {"+2", 2},
        {".25", 0.25},
        {"3.", 3},
        {"2451545", 2451545},
        {"1e3", 1000},
        {"1E-3", 0.001},
        {"-2.5e+2", -250},
        {"1e-320", 1e-320},  // subnormal
        {"4.9e-324", std::numeric_limits<double>::denorm_min()},
        {"1e-400", 0},  // below the smallest subnormal
        {"-1e-400", -0.0},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
    };
    for (const Case& c : accepted) {
        const std::optional<double> value = parseFiniteNumber(c.text);
        // ASSERT rather than EXPECT, since the lines below dereference the value.
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
        // "-1e-400" must give -0.0, which == cannot tell from 0.
        EXPECT_EQ(std::signbit(*value), std::signbit(c.value)) << c.text;
    }
}

// Hexadecimal texts, surrounding blanks and "inf" are refused here although strtod would take
// them; "1d3" shows that D is no exponent letter for this parser.
TEST(CommandNumber, EverythingElseIsRefused) {
    for (const char* text :
         {"",       " ",       "nan",  "NAN",   "-nan",  "inf", "-inf",  "infinity", "1e400",
          "-1e309", "1.8e308", "0x10", "0x1p3", " 1",    "1 ",  "1,5",   "1e",       "1e+",
          "e5",     ".",       "-",    "+-1",   "1.2.3", "1h",  "12abc", "1d3"}) {
        EXPECT_FALSE(parseFiniteNumber(text).has_value()) << "'" << text << "'";
    }
}

}  // namespace
}  // namespace uf
