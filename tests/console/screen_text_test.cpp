// The text read back from the pixels, and the embedded font's character codes.
#include "console/screen_text.h"

#include <gtest/gtest.h>

#include <string>

#include "console/font.h"
#include "doubles/key_queue.h"

namespace uf {
namespace {

TEST(ConsoleFont, GlyphIndexIsTheCharacterCode) {
    // 'A' of the VGA face: rows 2-11 form the letter, widest at row 7 (the bar).
    const unsigned char letterA[16] = {0x00, 0x00, 0x10, 0x38, 0x6c, 0xc6, 0xc6, 0xfe,
                                       0xc6, 0xc6, 0xc6, 0xc6, 0x00, 0x00, 0x00, 0x00};
    for (int row = 0; row < 16; ++row)
        EXPECT_EQ(consoleFont['A'][row], letterA[row]) << row;
    const unsigned char blank[16] = {};
    for (int row = 0; row < 16; ++row)
        EXPECT_EQ(consoleFont[' '][row], blank[row]);
    // Latin-1 above 127 follows the code points: e-acute is 'e' with an accent on top.
    for (int row = 5; row < 12; ++row)
        EXPECT_EQ(consoleFont[0xE9][row], consoleFont['e'][row]);
    // Printable ASCII glyphs are all different.
    for (int a = 32; a < 127; ++a) {
        for (int b = a + 1; b < 127; ++b) {
            bool same = true;
            for (int row = 0; row < 16; ++row)
                same = same && consoleFont[a][row] == consoleFont[b][row];
            EXPECT_FALSE(same) << a << " " << b;
        }
    }
}

struct ScreenTextFixture : ::testing::Test {
    KeyQueue keys;
    Console console{keys};
    void SetUp() override { console.setGraphicsMode(); }
};

TEST_F(ScreenTextFixture, ThirtyLinesOfEightyCharacters) {
    const std::string blankLine = std::string(80, ' ') + "\n";
    std::string expected;
    for (int r = 0; r < 30; ++r)
        expected += blankLine;
    EXPECT_EQ(screenText(console.raster()), expected);

    console.locate(30, 70);  // to column 79: the wrap past column 80 of row 30 would scroll
    console.writeText("0123456789", false);
    console.locate(1, 1);
    console.writeText(" !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", false);
    const std::string text = screenText(console.raster());
    EXPECT_EQ(text.substr(0, 81),
              " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~" + std::string(47, ' ') + "\n");
    EXPECT_EQ(text.substr(29 * 81), std::string(69, ' ') + "0123456789 \n");
    EXPECT_EQ(screenRow(console.raster(), 30), std::string(69, ' ') + "0123456789 ");
    EXPECT_EQ(screenRow(console.raster(), 0), "");
    EXPECT_EQ(screenRow(console.raster(), 31), "");
}

TEST_F(ScreenTextFixture, CellsThatAreNoCharacterReadAsMiddleDot) {
    const std::string dot = "\xC2\xB7";
    console.writeText("ab", false);
    console.setPixel(8 * 5 + 3, 4, 7);  // one grey pixel in an empty cell (column 6)
    console.locate(1, 10);
    console.writeText("\x01\x7f", false);  // control codes show the replacement glyph
    console.locate(1, 20);
    console.writeText("\xE9\xA0\xB7", false);  // e-acute, no-break space, middle dot
    const std::string row = screenRow(console.raster(), 1);
    EXPECT_EQ(row,
              "ab   " + dot + "   " + dot + dot + "        \xC3\xA9 " + dot + std::string(58, ' '));
}

}  // namespace
}  // namespace uf
