// The one rule for numbers on the command line: a decimal number whose value is finite; a value
// too small for a double reads as a subnormal or zero.
#include "app/command_line_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace uf {
namespace {

TEST(CommandLineNumber, DecimalNumbersWithFiniteValues) {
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
        const std::optional<double> value = commandLineNumber(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
        EXPECT_EQ(std::signbit(*value), std::signbit(c.value)) << c.text;
    }
}

TEST(CommandLineNumber, EverythingElseIsRefused) {
    for (const char* text :
         {"",       " ",       "nan",  "NAN",   "-nan",  "inf", "-inf",  "infinity", "1e400",
          "-1e309", "1.8e308", "0x10", "0x1p3", " 1",    "1 ",  "1,5",   "1e",       "1e+",
          "e5",     ".",       "-",    "+-1",   "1.2.3", "1h",  "12abc", "1d3"}) {
        EXPECT_FALSE(commandLineNumber(text).has_value()) << "'" << text << "'";
    }
}

}  // namespace
}  // namespace uf
