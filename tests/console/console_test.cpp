// The console model: the text layer read back from the pixels, line input, lines and circles.
#include "console/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/font.h"
#include "console/screen_text.h"
#include "doubles/key_queue.h"

namespace uf {
namespace {

// A console on a queue of keys, in graphics mode.
struct ConsoleFixture : ::testing::Test {
    KeyQueue keys;
    // The console reads its keys from the queue it is given here, so `keys` must stay declared
    // above it: members are built in declaration order.
    Console console{keys};
    // Leaves a blank screen with the cursor at row 1, column 1, so tests may write without a
    // `locate` first.
    void SetUp() override { console.setGraphicsMode(); }
    std::string row(int r) const { return screenRow(console.raster(), r); }
};

// Fills a text with blanks to a full row of 80, as `screenRow` returns it. `resize` counts bytes
// and would also cut a longer text, so this suits one-byte characters only, not the two-byte
// middle dot.
std::string padded(std::string s) {
    s.resize(textColumns, ' ');
    return s;
}

// The pixel set of a raster: every pixel that is not colour 0.
std::set<std::pair<int, int>> litPixels(const Raster& raster) {
    std::set<std::pair<int, int>> pixels;
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            // The raster is one row of pixels after another, so (x, y) is at y * 640 + x.
            if (raster[y * screenWidth + x] != 0)
                pixels.emplace(x, y);
        }
    }
    return pixels;
}

using ConsoleText = ConsoleFixture;

TEST_F(ConsoleText, CharacterRepaintsItsWholeCellInColour15On0) {
    // Fills the cell of row 1, column 2 (x 8 to 15, y 0 to 15) with colour 9 first. Without that,
    // a writer that set only the glyph's lit pixels and left the background alone would pass too.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x)
            console.setPixel(static_cast<std::int16_t>(x + 8), y, 9);
    }
    console.locate(1, 2);
    console.writeText("A", false);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The highest bit of a glyph byte is its leftmost pixel: x = 0 tests 0x80, x = 7 tests
            // 0x01.
            const bool on = (consoleFont['A'][y] & (0x80 >> x)) != 0;
            EXPECT_EQ(console.getPixel(static_cast<std::int16_t>(8 + x), y), on ? 15 : 0);
        }
    }
    EXPECT_EQ(row(1), padded(" A"));
    EXPECT_EQ(console.cursorColumn(), 3);
}

TEST_F(ConsoleText, BlanksEraseGraphicsAndOtherColoursReadAsMiddleDot) {
    // Pixel row 5 runs through all 80 cells of text row 1, so each cell holds something that is
    // not a character in colour 15 on 0.
    console.drawLine(0, 5, 639, 5, 8);
    std::string dots;
    for (int i = 0; i < 80; ++i)
        dots += "\xC2\xB7";
    EXPECT_EQ(row(1), dots);
    console.locate(1, 1);
    console.writeText("   ", false);
    // Taking three bytes is right only because these cells now read as one-byte blanks; the cells
    // after them are still two-byte dots.
    EXPECT_EQ(row(1).substr(0, 3), "   ");
    EXPECT_EQ(console.getPixel(0, 5), 0);
    // Three blanks cover x 0 to 23, so x = 24 is the first pixel of the fourth cell and must keep
    // the line's colour.
    EXPECT_EQ(console.getPixel(24, 5), 8);
    // A glyph in colour 15 with one extra white pixel is no character either.
    console.locate(2, 1);
    console.writeText("B", false);
    // Text row 2 starts at y = 16, so this is the top right pixel of the B's cell.
    console.setPixel(7, 16, 15);
    EXPECT_EQ(row(2).substr(0, 2), "\xC2\xB7");
}

TEST_F(ConsoleText, ItemThatDoesNotFitStartsOnTheNextRow) {
    console.locate(1, 75);
    console.writeText("ABCDEF", false);  // exactly the six columns left: stays on row 1
    // Filling column 80 moves the cursor on at once, without waiting for another character.
    EXPECT_EQ(console.cursorRow(), 2);
    EXPECT_EQ(console.cursorColumn(), 1);
    console.locate(3, 76);
    console.writeText("ABCDEF", false);  // one column short: a line break first
    EXPECT_EQ(row(3), padded(""));
    EXPECT_EQ(row(4), padded("ABCDEF"));
    // An item longer than a row, written from column 1, wraps character by character.
    console.locate(5, 1);
    // 85 characters are 80 on row 5 and 5 on row 6; the requested line break then leaves the
    // cursor on row 7.
    console.writeText(std::string(85, 'x'), true);
    EXPECT_EQ(row(5), std::string(80, 'x'));
    EXPECT_EQ(row(6), padded("xxxxx"));
    EXPECT_EQ(console.cursorRow(), 7);
    // From another column the long item first breaks the line.
    console.locate(8, 10);
    console.writeText(std::string(81, 'y'), false);
    EXPECT_EQ(row(8), padded(""));
    EXPECT_EQ(row(9), std::string(80, 'y'));
    EXPECT_EQ(row(10), padded("y"));
}

// A number is written with a blank or minus sign in front and a blank behind, and without a zero
// before the point: 1 gives " 1 ", -0.25 gives "-.25 ". That is why "JD: " is followed by two
// blanks in the expected row.
TEST_F(ConsoleText, NumbersAreItemsWithTheirBlanks) {
    console.writeText("JD: ", false);
    console.writeNumber(2451545, true);
    console.writeText("DATE: ", false);
    console.writeNumber(1, false);
    console.writeText("/", false);
    console.writeNumber(-0.25, true);
    EXPECT_EQ(row(1), padded("JD:  2451545 "));
    EXPECT_EQ(row(2), padded("DATE:  1 /-.25 "));
    // " 2451545 " is nine columns: from column 73 (eight left) it goes to the next row.
    console.locate(5, 73);
    console.writeNumber(2451545, false);
    EXPECT_EQ(row(5), padded(""));
    EXPECT_EQ(row(6), padded(" 2451545 "));
    // Columns 72 to 80 are exactly nine, so here the same number stays on its row, after 71
    // blanks.
    console.locate(7, 72);
    console.writeNumber(2451545, false);
    EXPECT_EQ(row(7), padded(std::string(71, ' ') + " 2451545 "));
}

TEST_F(ConsoleText, LineBreakOnRow30ScrollsThePictureUpOneTextRow) {
    console.locate(1, 1);
    console.writeText("TOP", false);
    console.locate(29, 1);
    console.writeText("ROW29", false);
    console.setPixel(300, 29 * 16 + 3, 9);  // graphics on row 30
    console.locate(30, 1);
    // The line break on the last row moves the whole raster up 16 pixels: ROW29 goes to row 28,
    // TOP leaves the screen, and the pixel at y = 467 goes to y = 451.
    console.writeText("ROW30", true);
    EXPECT_EQ(console.cursorRow(), 30);
    EXPECT_EQ(console.cursorColumn(), 1);
    EXPECT_EQ(row(1), padded(""));
    EXPECT_EQ(row(28), padded("ROW29"));
    EXPECT_EQ(row(29).substr(0, 5), "ROW30");
    EXPECT_EQ(console.getPixel(300, 28 * 16 + 3), 9);
    EXPECT_EQ(row(30), padded(""));
    // Writing past column 80 of row 30 scrolls as well.
    console.locate(30, 80);
    // No line break is asked for: filling the last cell is enough to scroll, so the Z ends up on
    // row 29.
    console.writeText("Z", false);
    EXPECT_EQ(row(29), padded(std::string(79, ' ') + "Z"));
    EXPECT_EQ(console.cursorRow(), 30);
}

TEST_F(ConsoleText, LocateOutsideTheTextLayerStopsAtItsEdge) {
    const std::pair<int, int> cases[] = {{0, 0}, {-32768, 32767}, {31, 81}, {32767, -5}};
    for (auto [r, c] : cases) {
        console.locate(static_cast<std::int16_t>(r), static_cast<std::int16_t>(c));
        EXPECT_GE(console.cursorRow(), 1);
        EXPECT_LE(console.cursorRow(), 30);
        EXPECT_GE(console.cursorColumn(), 1);
        EXPECT_LE(console.cursorColumn(), 80);
        // Has no expectation of its own; it makes the console draw at the position it settled on,
        // where a cursor outside the text layer would write outside the raster.
        console.writeText("#", false);
    }
}

TEST_F(ConsoleText, ClearScreenAndGraphicsModeBlankEverything) {
    console.writeText("HELLO", false);
    console.drawLine(0, 0, 639, 479, 4);
    console.clearScreen();
    EXPECT_TRUE(litPixels(console.raster()).empty());
    EXPECT_EQ(console.cursorRow(), 1);
    EXPECT_EQ(console.cursorColumn(), 1);
    // Lights pixels and moves the cursor off column 1 again, so that `setGraphicsMode` has
    // something to undo.
    console.writeText("X", false);
    console.setGraphicsMode();
    EXPECT_TRUE(litPixels(console.raster()).empty());
    EXPECT_EQ(console.cursorColumn(), 1);
}

using ConsoleInput = ConsoleFixture;

TEST_F(ConsoleInput, AcceptedLinesAndTheirEcho) {
    struct Case {
        const char* line;
        int count;
        std::vector<double> values;
    };
    // Blanks inside a number are dropped ("1 2" is 12), an empty field is 0, D and E both start an
    // exponent, an exponent without digits is ignored, and a value too small for a double becomes
    // 0. The comparison takes -0.0 and 0.0 as equal, so the last case does not test the sign.
    const Case cases[] = {
        {"1,2,3", 3, {1, 2, 3}},
        {"1.5", 1, {1.5}},
        {"", 1, {0}},
        {" 1 2 , -3 ", 2, {12, -3}},
        {"2.5D2", 1, {250}},
        {"1e3,1E-1", 2, {1000, 0.1}},
        {"1,,2", 3, {1, 0, 2}},
        {"+", 1, {0}},
        {".", 1, {0}},
        {"1E", 1, {1}},
        {"1e-999", 1, {0}},
        {"-0", 1, {-0.0}},
    };
    for (const Case& c : cases) {
        console.setGraphicsMode();
        keys.pushLine(c.line);
        const std::vector<double> got = console.inputNumber("N", c.count);
        EXPECT_EQ(got, c.values) << c.line;
        EXPECT_EQ(row(1), padded(std::string("N? ") + c.line)) << c.line;
        EXPECT_EQ(console.cursorRow(), 2);
        // Enter must be consumed with its line; a key left over would become part of the next
        // case's input.
        EXPECT_EQ(keys.pending(), 0u);
    }
}

TEST_F(ConsoleInput, RejectedLinesAnswerRedoFromStartAndAskAgain) {
    struct Case {
        const char* line;
        int count;
        bool overflow;
    };
    // The number of fields must match exactly: "1 2 3" is a single field, and the closing comma of
    // "1,2,3," adds an empty fourth. One value too large for a double refuses the whole line, even
    // if its other fields are good.
    const Case cases[] = {
        {"1 2 3", 3, false}, {"1,2", 3, false},     {"", 3, false},        {"1,2", 1, false},
        {"x", 1, false},     {"--1", 1, false},     {"1.2.3", 1, false},   {"1,2,3,", 3, false},
        {"1;2", 2, false},   {"1e999", 1, true},    {"-1D400,1", 2, true}, {"1,1e309", 2, true},
        {"1ex", 1, false},   {"1,2,3,4", 3, false},
    };
    for (const Case& c : cases) {
        console.setGraphicsMode();
        keys.pushLine(c.line);
        // A good second line with the right number of fields lets `inputNumber` return; without it
        // the keys would run out and the call would throw.
        keys.pushLine(c.count == 1 ? "7" : c.count == 2 ? "7,8" : "7,8,9");
        const std::vector<double> got = console.inputNumber("MO,DY,YR(4DIGIT): ", c.count);
        EXPECT_EQ(got.front(), 7) << c.line;
        EXPECT_EQ(row(1), padded(std::string("MO,DY,YR(4DIGIT): ? ") + c.line)) << c.line;
        // Follows the row each answer should be on: the prompt returns on row 3, or on row 4 when
        // "Overflow" comes before "Redo from start".
        int next = 2;
        if (c.overflow) {
            EXPECT_EQ(row(next++), padded("Overflow")) << c.line;
        }
        EXPECT_EQ(row(next++), padded("Redo from start")) << c.line;
        // The prompt has 18 characters and "? " makes 20, so 21 reach just past the first digit
        // typed; any ",8" after it is not compared.
        EXPECT_EQ(row(next).substr(0, 21), "MO,DY,YR(4DIGIT): ? 7") << c.line;
        EXPECT_EQ(console.cursorRow(), next + 1);
    }
}

TEST_F(ConsoleInput, BackspaceEditsAndOtherControlKeysAreIgnored) {
    keys.pushText("12");
    keys.push("\b");
    keys.pushText("5x");
    keys.push("\b");
    // The length is given because the key starts with a zero byte, at which a string made from the
    // bare literal would end.
    keys.push(std::string("\0H", 2));  // an extended key
    keys.push("\t");
    keys.push("\x1b");
    keys.pushText(".5");
    keys.push("\r");
    // The line goes "12", "1", "15x", "15", then "15.5"; the three keys in between add nothing.
    EXPECT_EQ(console.inputNumber("UT (HR.MISEHU)", 1), std::vector<double>{15.5});
    EXPECT_EQ(row(1), padded("UT (HR.MISEHU)? 15.5"));
    // Backspace on an empty line does nothing; across a wrapped row it goes back a row.
    console.setGraphicsMode();
    keys.push("\b");
    keys.pushText(std::string(78, '1'));  // "N? " + 78 characters: the last two on row 2
    // Prompt and digits make 81 characters, so one digit is on row 2. The first backspace takes
    // it, the next two work back on row 1, and 75 digits remain before the 9.
    keys.push("\b");
    keys.push("\b");
    keys.push("\b");
    keys.pushText("9");
    keys.push("\r");
    const std::vector<double> got = console.inputNumber("N", 1);
    EXPECT_EQ(row(1), padded("N? " + std::string(75, '1') + "9"));
    EXPECT_EQ(row(2), padded(""));
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(ConsoleInput, LinesStopAtTheLongestLineAndStayOnTheScreen) {
    console.locate(30, 1);
    // The last 45 of these keys are past the limit and are neither kept nor echoed.
    keys.pushText(std::string(300, 'x'));
    keys.push("\r");
    keys.pushLine("3");
    EXPECT_EQ(console.inputNumber("N", 1), std::vector<double>{3});
    // 255 characters are kept: "N? " and 255 of them fill three rows and 18 columns, scrolling from
    // row 30 as they wrap; the line breaks after the line and the answers scroll on.
    const std::string text = screenText(console.raster());
    std::size_t typed = 0;
    for (char c : text)
        typed += c == 'x';
    // Counting over the whole screen works because neither the prompt nor "Redo from start"
    // contains an x.
    EXPECT_EQ(typed, 255u);
    // The 258 characters first fill rows 27 to 30. The line breaks after the input, after "Redo
    // from start" and after the second answer each scroll one row, which brings them to rows 24 to
    // 27.
    EXPECT_EQ(row(24), padded("N? " + std::string(77, 'x')));
    EXPECT_EQ(row(27), padded(std::string(18, 'x')));
    EXPECT_EQ(row(28), padded("Redo from start"));
    EXPECT_EQ(row(29), padded("N? 3"));
    EXPECT_EQ(row(30), padded(""));
}

TEST_F(ConsoleInput, EndOfKeysEndsTheRun) {
    // There is no Enter, so the queue runs dry in the middle of the line; the typed 12 must not be
    // returned as an answer.
    keys.pushText("12");
    EXPECT_THROW(console.inputNumber("N", 1), ProgramExit);
}

using ConsoleDrawing = ConsoleFixture;

// Every pixel of the line from (x1, y1) to (x2, y2) drawn on a large plane, with the same rule
// as the console but without clipping.
std::set<std::pair<int, int>> referenceLine(long x1, long y1, long x2, long y2) {
    std::set<std::pair<int, int>> pixels;
    const long dx = x2 - x1, dy = y2 - y1;
    const long steps = std::max(std::labs(dx), std::labs(dy));
    // A single point needs its own way out, since `steps` is a divisor below.
    if (steps == 0) {
        if (x1 >= 0 && x1 < screenWidth && y1 >= 0 && y1 < screenHeight)
            pixels.emplace(x1, y1);
        return pixels;
    }
    const bool xMajor = std::labs(dx) >= std::labs(dy);
    const long span = xMajor ? std::labs(dy) : std::labs(dx);
    for (long i = 0; i <= steps; ++i) {
        // Rounds i * span / steps to the nearest whole number, halves up. The offset is a distance
        // from the start and gets its sign afterwards, so halves move away from the start and
        // direction matters: (0,0) to (2,1) passes through (1,1), but (2,1) to (0,0) through
        // (1,0).
        const long offset = (2 * i * span + steps) / (2 * steps);
        const long x = xMajor ? x1 + (dx < 0 ? -i : i) : x1 + (dx < 0 ? -offset : offset);
        const long y = xMajor ? y1 + (dy < 0 ? -offset : offset) : y1 + (dy < 0 ? -i : i);
        if (x >= 0 && x < screenWidth && y >= 0 && y < screenHeight)
            pixels.emplace(x, y);
    }
    return pixels;
}

TEST_F(ConsoleDrawing, ClippedLinesHaveTheSamePixelsAsTheWholeLine) {
    // The far ends show whether clipping keeps the rounding of the whole line. From (-30000,240)
    // to (30000,241) the step comes at i = 30000, which is x = 0, so every visible pixel is on row
    // 241; a line started afresh at the screen edge would step elsewhere.
    const int cases[][4] = {
        {0, 0, 639, 479},
        {639, 479, 0, 0},
        {10, 10, 10, 10},
        {-30000, 240, 30000, 241},
        {320, -30000, 321, 30000},
        {-30000, -30000, 30000, 30000},
        {-32768, 32767, 32767, -32768},
        {-100, 50, 700, 60},
        {5, -3, 700, 478},
        {639, 0, 0, 479},
        {200, 100, 201, 400},
        {-1, -1, -1, 500},
        {-20000, 30000, 620, 470},
        {32767, 32767, 32767, 32767},
        {100, 479, 30000, 480},
        // Rows, drawn by a fill: on and off the screen, either way round.
        {-30000, 240, 30000, 240},
        {600, 10, 20, 10},
        {-5, 0, 3, 0},
        {630, 479, 32767, 479},
        {0, 480, 639, 480},
        {-32768, -1, 32767, -1},
        {-200, 100, -10, 100},
    };
    for (const auto& c : cases) {
        console.clearScreen();
        console.drawLine(static_cast<std::int16_t>(c[0]), static_cast<std::int16_t>(c[1]),
                         static_cast<std::int16_t>(c[2]), static_cast<std::int16_t>(c[3]), 15);
        EXPECT_EQ(litPixels(console.raster()), referenceLine(c[0], c[1], c[2], c[3]))
            << c[0] << "," << c[1] << " " << c[2] << "," << c[3];
    }
    console.clearScreen();
    console.drawLine(0, 0, 3, 1, 9);  // the rounding: offsets 0, 0 (0.33), 1 (0.67), 1
    EXPECT_EQ(litPixels(console.raster()),
              (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    EXPECT_EQ(console.getPixel(2, 1), 9);
}

// Within a clip box a line sets exactly the pixels of the whole line that lie in the box.
TEST_F(ConsoleDrawing, LinesClippedToABoxKeepTheirPixelsInsideIt) {
    const int lines[][4] = {
        {0, 0, 639, 479},          {639, 0, 0, 479},          {-30000, 240, 30000, 241},
        {416, -30000, 417, 30000}, {-30000, 100, 30000, 100}, {300, 300, 300, 300},
        {100, 50, 180, 60},        {191, 80, 639, 400},       {20000, -20000, -20000, 20000},
    };
    // A part of the screen, a single pixel, and a box larger than the screen, where the screen's
    // own edges must still hold.
    const int boxes[][4] = {{191, 80, 639, 400}, {300, 300, 300, 300}, {-50, -50, 700, 700}};
    for (const auto& b : boxes) {
        for (const auto& c : lines) {
            console.clearScreen();
            console.clipLines(b[0], b[1], b[2], b[3]);
            console.drawLine(static_cast<std::int16_t>(c[0]), static_cast<std::int16_t>(c[1]),
                             static_cast<std::int16_t>(c[2]), static_cast<std::int16_t>(c[3]), 15);
            std::set<std::pair<int, int>> expected;
            for (const auto& [x, y] : referenceLine(c[0], c[1], c[2], c[3]))
                if (x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3])
                    expected.emplace(x, y);
            EXPECT_EQ(litPixels(console.raster()), expected)
                << c[0] << "," << c[1] << " " << c[2] << "," << c[3] << " in " << b[0] << ","
                << b[1];
        }
    }
    // Cleared, lines reach the whole screen again; pixels and circles were never clipped.
    console.clearScreen();
    console.clipLines(191, 80, 639, 400);
    console.setPixel(5, 5, 15);
    console.clearLineClip();
    console.drawLine(0, 0, 639, 479, 15);
    std::set<std::pair<int, int>> expected = referenceLine(0, 0, 639, 479);
    // The whole line passes through (5,4) and not (5,5), so this pixel can only come from the
    // `setPixel` made outside the clip box.
    expected.emplace(5, 5);
    EXPECT_EQ(litPixels(console.raster()), expected);
}

TEST_F(ConsoleDrawing, PixelsOffTheScreenAreIgnoredAndReadAsZero) {
    console.setPixel(-1, 0, 15);
    console.setPixel(640, 10, 15);
    console.setPixel(10, 480, 15);
    console.setPixel(-32768, -32768, 15);
    EXPECT_TRUE(litPixels(console.raster()).empty());
    EXPECT_EQ(console.getPixel(640, 0), 0);
    EXPECT_EQ(console.getPixel(0, -1), 0);
    // The last column and row are still on the screen, one short of the refused 640 and 480.
    console.setPixel(639, 479, 14);
    EXPECT_EQ(console.getPixel(639, 479), 14);
    console.setPixel(0, 0, 31);  // a 16-colour screen keeps the low four bits
    EXPECT_EQ(console.getPixel(0, 0), 15);
}

TEST_F(ConsoleDrawing, CircleOutlineIsSymmetricAndHasItsRadius) {
    console.drawCircle(416.0f, 240.0f, 150.0f, 9);
    const auto pixels = litPixels(console.raster());
    EXPECT_TRUE(pixels.count({566, 240}));
    EXPECT_TRUE(pixels.count({266, 240}));
    EXPECT_TRUE(pixels.count({416, 90}));
    EXPECT_TRUE(pixels.count({416, 390}));
    int minX = 9999, maxX = -1, minY = 9999, maxY = -1;
    for (auto [x, y] : pixels) {
        // Mirrors each pixel left to right about x = 416 (832 is twice that), top to bottom about
        // y = 240, and across the diagonal by swapping its two offsets. Together these give all
        // eight octants.
        EXPECT_TRUE(pixels.count({832 - x, y}));
        EXPECT_TRUE(pixels.count({x, 480 - y}));
        EXPECT_TRUE(pixels.count({416 + (y - 240), 240 + (x - 416)}));
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
        const double d = std::hypot(x - 416.0, y - 240.0);
        // Whole pixels can seldom lie exactly on the circle; the margin allows for rounding to the
        // nearest one, but not for a pixel a full step off.
        EXPECT_NEAR(d, 150.0, 0.75);
    }
    EXPECT_EQ(maxX - minX, 300);
    EXPECT_EQ(maxY - minY, 300);
    EXPECT_EQ(console.getPixel(566, 240), 9);
}

TEST_F(ConsoleDrawing, CirclesPartlyOrFarOffTheScreenAreClipped) {
    // This first pass has no expectations: each call only has to come back without writing outside
    // the raster, for radii that are zero, negative or near the largest float. In the last case
    // the 10 is lost, as floats near 5e11 are 32768 apart.
    const float cases[][3] = {
        {0, 0, 100},       {639, 479, 700},           {320, 240, 30000},     {-40000, 240, 40300},
        {320, 240, 0},     {1e12f, 0, 1e12f},         {1e30f, 1e30f, 1e30f}, {320, 240, -5},
        {320, 240, 3e38f}, {-5e11f, 240, 5e11f + 10},
    };
    for (const auto& c : cases) {
        console.clearScreen();
        console.drawCircle(c[0], c[1], c[2], 15);
    }
    console.clearScreen();
    console.drawCircle(-40000, 240, 40300, 15);  // only the arc near x = 300 is on the screen
    const auto pixels = litPixels(console.raster());
    // Without this, a circle that drew nothing would pass the loop below.
    ASSERT_FALSE(pixels.empty());
    for (auto [x, y] : pixels)
        EXPECT_NEAR(std::hypot(x + 40000.0, y - 240.0), 40300.0, 0.75);
    console.clearScreen();
    console.drawCircle(320, 240, 0, 4);
    EXPECT_EQ(litPixels(console.raster()), (std::set<std::pair<int, int>>{{320, 240}}));
}

}  // namespace
}  // namespace uf
