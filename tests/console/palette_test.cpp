#include "console/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>

namespace uf {
namespace {

double luminance(const PaletteColour& c) {
    return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue;
}

TEST(NightPalette, PureRedsInTheStandardOrderOfBrightness) {
    std::array<int, 16> order{};
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [](int a, int b) {
        return luminance(standardPalette[a]) < luminance(standardPalette[b]);
    });
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        const PaletteColour& night = nightPalette[order[rank]];
        EXPECT_EQ(night.green, 0) << order[rank];
        EXPECT_EQ(night.blue, 0) << order[rank];
        // Strictly brighter with each rank: every colour distinct, black stays black.
        EXPECT_EQ(night.red, 17 * rank) << order[rank];
    }
}

}  // namespace
}  // namespace uf
