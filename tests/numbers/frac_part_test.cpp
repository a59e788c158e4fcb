/*
 * Checks that fracPart drops the whole part toward zero and keeps the sign: -2.75 gives -0.75.
 */
#include "numbers/frac_part.h"

#include <gtest/gtest.h>

namespace uf {
namespace {

TEST(FracPart, KeepsTheSignOfX) {
    EXPECT_EQ(fracPart(2.75), 0.75);
    EXPECT_EQ(fracPart(-2.75), -0.75);
    EXPECT_EQ(fracPart(0), 0);
    EXPECT_EQ(fracPart(-0.0), 0);
    EXPECT_EQ(fracPart(5), 0);
    EXPECT_EQ(fracPart(-0.25), -0.25);
}

}  // namespace
}  // namespace uf
