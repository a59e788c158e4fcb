// The running sum carried over many additions at once gives the very value that repeated
// addition gives, also where the sum crosses zero, meets rounding ties or stops growing.
#include "chart/chart_running_sum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace uf {
namespace {

// Repeated addition, one term at a time.
double addOneByOne(double value, double step, double limit) {
    for (;;) {
        const double next = value + step;
        if (!(next <= limit) || next == value)
            return value;
        value = next;
    }
}

struct SumCase {
    const char* what;
    double value, step, limit;
};

TEST(RunningSum, SameValueAsRepeatedAddition) {
    const double ulpOfOne = 0x1p-52;
    const SumCase cases[] = {
        {"ring at the default scale", 0, 1 / (0.18000000715255737 * 40), 3.14159265},
        {"ring at 2^14 times it", 0, 1 / (0.18000000715255737 * 0x1p14 * 40), 3.14159265},
        {"front half", 3.14159265, 1 / (0.18000000715255737 * 0x1p12 * 40), 2 * 3.14159265},
        {"disc at the default scale", -33.878, 0.6000000238418579 / 0.18000000715255737, 33.878},
        {"disc across zero", -33.878, 0.6000000238418579 / (0.18000000715255737 * 0x1p16), 33.878},
        {"disc to a limit before zero", -33.878, 1e-5, -1e-3},
        {"step a power of two", 0, 0x1p-20, 1.0},
        {"step a tie in every binade", 1.0, 1.5 * ulpOfOne, 1 + 0x1p-30},
        {"step an odd multiple of half a unit", 3.0, 2.5 * ulpOfOne, 3.0 + 0x1p-28},
        {"tie that stops the sum", 1 + ulpOfOne, ulpOfOne / 2, 2.0},
        {"step below half a unit", 1e16, 0.9, 2e16},
        {"step of exactly half a unit, even start", 1.0, ulpOfOne / 2, 2.0},
        {"limit below the start", 5.0, 0.1, 4.0},
        {"limit between terms", 0.0, 0.25, 0.6},
        {"negative start to a negative limit", -1.0, 3e-7, -0.25},
        {"across zero", -1.0, 1e-7, 1.0},
        {"tiny numbers", 1e-300, 3e-306, 2e-300},
    };
    for (const SumCase& c : cases)
        EXPECT_EQ(advanceRunningSum(c.value, c.step, c.limit),
                  addOneByOne(c.value, c.step, c.limit))
            << c.what;
}

TEST(RunningSum, SameValueForRandomSums) {
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 300; ++i) {
        const double value = (unit(random) - 0.5) * std::pow(10.0, 4 * unit(random) - 2);
        const double step = std::pow(10.0, -12 * unit(random));
        // At most some hundred thousand additions, so that the plain loop stays quick.
        const double limit = value + step * 2e5 * unit(random);
        ASSERT_EQ(advanceRunningSum(value, step, limit), addOneByOne(value, step, limit))
            << value << " " << step << " " << limit;
    }
}

TEST(RunningSum, StopsWhereTheSumNoLongerGrowsAndPassesBillionsOfTerms) {
    // From 0 with a step of 2^-60 the terms are exact multiples of the step up to 2^-7, where
    // half a unit of the sum reaches the step; the sum then stays there.
    EXPECT_EQ(advanceRunningSum(0, 0x1p-60, 1.0), 0x1p-7);
    // 2^40 additions of 1 to 1: exact.
    EXPECT_EQ(advanceRunningSum(1, 1, 0x1p40 + 1), 0x1p40 + 1);
    // The scale of the chart after 60 zooms: the ring's angle stops growing near 1.2e-3.
    const double step = 1 / (0.18000000715255737 * 0x1p60 * 40);
    const double stopped = advanceRunningSum(0, step, 3.14159265);
    EXPECT_EQ(stopped + step, stopped);
    EXPECT_GT(stopped, 1e-3);
    EXPECT_LT(stopped, 2e-3);
}

}  // namespace
}  // namespace uf
