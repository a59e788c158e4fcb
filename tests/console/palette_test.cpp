// The night palette: pure reds, as bright in turn as the standard colours, every one distinct.
#include "console/palette.h"

#include <gtest/gtest.h>

#include <set>

namespace uf {
namespace {

TEST(NightPalette, PureRedsInTheOrderOfTheStandardColoursBrightness) {
    // The standard colours from darkest to brightest (BT.601 luma): black, blue, red, magenta,
    // dark grey, green, brown, light blue, cyan, light red, light magenta, light grey, light
    // green, light cyan, yellow, white; the night reds rise by 17 along that order.
    const int darkestFirst[16] = {0, 1, 4, 5, 8, 2, 6, 9, 3, 12, 13, 7, 10, 11, 14, 15};
    std::set<int> reds;
    for (int rank = 0; rank < 16; ++rank) {
        const PaletteColour& night = nightPalette[darkestFirst[rank]];
        EXPECT_EQ(night.red, 17 * rank) << darkestFirst[rank];
        EXPECT_EQ(night.green, 0);
        EXPECT_EQ(night.blue, 0);
        reds.insert(night.red);
        if (rank > 0) {
            EXPECT_LT(luma(standardPalette[darkestFirst[rank - 1]]),
                      luma(standardPalette[darkestFirst[rank]]));
        }
    }
    EXPECT_EQ(reds.size(), 16u);
    EXPECT_EQ(&paletteFor(true), &nightPalette);
    EXPECT_EQ(&paletteFor(false), &standardPalette);
}

}  // namespace
}  // namespace uf
