/*
 * Checks that parseFiniteNumber accepts a text only when all of it reads as a number with a finite
 * value, and gives nullopt for the rest.
 */
#include "app/command_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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
        // Comparing the optionals covers both outcomes: an empty one equals only another empty
        // one, and two values must match exactly.
        EXPECT_EQ(parseFiniteNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace uf
