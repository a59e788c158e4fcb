#include "console/console.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "console/font.h"
#include "console/key_codes.h"
#include "console/number_line.h"
#include "numbers/number_text.h"

namespace uf {
namespace {

constexpr int cellWidth = 8;    // pixels
constexpr int cellHeight = 16;  // pixels
constexpr std::uint8_t textColour = 15;

// The longest input line in characters; further typed characters are ignored. Three numbers of
// sixteen digits with signs, exponents and blanks fit many times over.
constexpr std::size_t longestInputLine = 255;

// The eight pixels of one glyph row for each byte of the font: colour 15 where a bit is set, 0
// elsewhere, leftmost pixel (bit 7) first in memory.
constexpr std::array<std::array<std::uint8_t, cellWidth>, 256> glyphRowPixels = [] {
    std::array<std::array<std::uint8_t, cellWidth>, 256> rows{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        for (int x = 0; x < cellWidth; ++x) {
            rows[bits][x] = (bits & (0x80u >> x)) != 0 ? textColour : 0;
        }
    }
    return rows;
}();

// A colour number as stored in the raster: the low four bits, as a 16-colour screen keeps them.
std::uint8_t colourIndex(std::int16_t colour) {
    return static_cast<std::uint8_t>(colour & 0x0F);
}

// The first and last step i in [0, steps] for which lower <= minorOffset(i) <= upper, where
// minorOffset(i) = floor((2 i minorSpan + steps) / (2 steps)) grows with i; false when none.
bool minorRange(long long steps, long long minorSpan, long long lower, long long upper,
                long long& first, long long& last) {
    const auto offset = [&](long long i) { return (2 * i * minorSpan + steps) / (2 * steps); };
    if (offset(0) > upper || offset(steps) < lower)
        return false;
    long long lo = 0, hi = steps;  // first i with offset(i) >= lower
    while (lo < hi) {
        const long long mid = lo + (hi - lo) / 2;
        if (offset(mid) >= lower) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    first = lo;
    lo = first;
    hi = steps;  // last i with offset(i) <= upper
    while (lo < hi) {
        const long long mid = lo + (hi - lo + 1) / 2;
        if (offset(mid) <= upper) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    last = lo;
    return first <= last;
}

}  // namespace

Console::Console(ConsoleBackend& backend) : backend_(backend) {
    backend_.watchDamage(&damage_);
}

Console::~Console() {
    backend_.watchDamage(nullptr);
}

void Console::setGraphicsMode() {
    clearScreen();
}

void Console::clearScreen() {
    raster_.fill(0);
    damage_.markAll();
    row_ = 1;
    column_ = 1;
}

void Console::locate(std::int16_t row, std::int16_t col) {
    // Outside the text layer the cursor stops at its edge, so text never leaves the raster.
    row_ = std::clamp<int>(row, 1, textRows);
    column_ = std::clamp<int>(col, 1, textColumns);
}

// Paints the cell under the cursor with the glyph of character code c, then moves the cursor one
// column right (to column 1 of the next row past column 80).
void Console::putCharacter(unsigned char c) {
    const unsigned char* glyph = consoleFont[c];
    std::uint8_t* cell =
        raster_.data() + (row_ - 1) * cellHeight * screenWidth + (column_ - 1) * cellWidth;
    for (int y = 0; y < cellHeight; ++y) {
        std::memcpy(cell + y * screenWidth, glyphRowPixels[glyph[y]].data(), cellWidth);
    }
    const int left = (column_ - 1) * cellWidth, top = (row_ - 1) * cellHeight;
    damage_.markRect(left, top, left + cellWidth - 1, top + cellHeight - 1);
    if (++column_ > textColumns)
        lineBreak();
}

// Column 1 of the next row. On row 30 the whole picture moves up by one text row (16 pixel
// rows, graphics included), the bottom row is cleared to colour 0 and the cursor stays on row 30.
void Console::lineBreak() {
    column_ = 1;
    if (row_ < textRows) {
        ++row_;
        return;
    }
    constexpr std::size_t rowBytes = std::size_t{screenWidth} * cellHeight;
    std::memmove(raster_.data(), raster_.data() + rowBytes, raster_.size() - rowBytes);
    std::fill(raster_.end() - rowBytes, raster_.end(), std::uint8_t{0});
    damage_.markAll();
}

void Console::writeText(std::string_view s, bool newline) {
    const std::size_t columnsLeft = static_cast<std::size_t>(textColumns - column_ + 1);
    if (s.size() > columnsLeft && column_ != 1)
        lineBreak();
    for (char c : s)
        putCharacter(static_cast<unsigned char>(c));
    if (newline)
        lineBreak();
}

void Console::writeNumber(double x, bool newline) {
    writeText(numberText(x) + " ", newline);
}

// Reads one line with echo, ended by Enter, then makes a line break. Printable characters are
// added and echoed up to the longest line; Backspace takes the last one back and blanks its cell;
// every other key (control characters, keys without a character) is ignored, Escape too unless
// escapeLeaves: then Escape ends the input at once (with the line break) and nothing is returned.
std::optional<std::string> Console::readLine(bool escapeLeaves) {
    std::string line;
    for (;;) {
        const std::string key = backend_.readKey(raster_);
        if (key.empty())
            continue;
        const auto c = static_cast<unsigned char>(key[0]);
        if (c == keyEnter)
            break;
        if (c == keyEscape && key.size() == 1 && escapeLeaves) {
            lineBreak();
            return std::nullopt;
        }
        if (c == keyBackspace) {
            if (line.empty())
                continue;
            line.pop_back();
            // The last character stands in the cell before the cursor: echo wraps exactly as
            // the cursor moves, and a scroll at row 30 moves both up together.
            if (column_ > 1) {
                --column_;
            } else if (row_ > 1) {
                --row_;
                column_ = textColumns;
            }
            const int row = row_, column = column_;
            putCharacter(' ');
            row_ = row;
            column_ = column;
            continue;
        }
        if (c < 32 || c == 127 || key.size() != 1)
            continue;
        if (line.size() >= longestInputLine)
            continue;
        line += static_cast<char>(c);
        putCharacter(c);
    }
    lineBreak();
    return line;
}

std::vector<double> Console::inputNumber(std::string_view prompt, int count) {
    return *promptedNumbers(prompt, count, false);
}

std::optional<std::vector<double>> Console::inputNumberOrLeave(std::string_view prompt, int count) {
    return promptedNumbers(prompt, count, true);
}

// The prompt and its answer, asked again until the line is accepted; with mayLeave, Escape or
// a line of blanks returns nothing instead.
std::optional<std::vector<double>> Console::promptedNumbers(std::string_view prompt, int count,
                                                            bool mayLeave) {
    std::string promptText(prompt);
    promptText += "? ";
    for (;;) {
        writeText(promptText, false);
        const std::optional<std::string> line = readLine(mayLeave);
        if (!line || (mayLeave && line->find_first_not_of(' ') == std::string::npos))
            return std::nullopt;
        std::vector<double> values;
        const NumberLineResult result = parseNumberLine(*line, count, values);
        if (result == NumberLineResult::accepted)
            return values;
        if (result == NumberLineResult::overflow)
            writeText("Overflow", true);
        writeText("Redo from start", true);
    }
}

std::string Console::readKey() {
    return backend_.readKey(raster_);
}

std::string Console::pollKey() {
    return backend_.pollKey(raster_);
}

std::string Console::nextWaitingKey() {
    return backend_.nextWaitingKey(raster_);
}

std::string Console::waitForKey() {
    return backend_.waitForKey(raster_);
}

void Console::drawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                       std::int16_t colour) {
    // The line's pixels, clipped or not: along the major axis every step i = 0 ... steps sets
    // one pixel, the minor coordinate being the exact line's rounded half up,
    // floor((2 i minorSpan + steps) / (2 steps)) from the start. Only the steps whose pixel is
    // on the screen are visited, so the cost follows the visible part.
    const std::uint8_t index = colourIndex(colour);
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    const long long adx = dx < 0 ? -dx : dx;
    const long long ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0) {
        if (x1 >= clipLeft_ && x1 <= clipRight_ && y1 >= clipTop_ && y1 <= clipBottom_)
            setPixel(x1, y1, colour);
        return;
    }
    if (dy == 0) {
        // A row: the same pixels as the general walk (its minor offset is always 0), filled at
        // once; the planet's disc is made of such lines.
        if (y1 < clipTop_ || y1 > clipBottom_)
            return;
        const long long from = std::max<long long>(std::min(x1, x2), clipLeft_);
        const long long to = std::min<long long>(std::max(x1, x2), clipRight_);
        if (from > to)
            return;
        std::uint8_t* rowStart = raster_.data() + static_cast<std::size_t>(y1) * screenWidth;
        std::fill(rowStart + from, rowStart + to + 1, index);
        damage_.markRect(static_cast<int>(from), y1, static_cast<int>(to), y1);
        return;
    }
    const bool xMajor = adx >= ady;
    const long long steps = xMajor ? adx : ady;
    const long long span = xMajor ? ady : adx;
    const long long majorStart = xMajor ? x1 : y1;
    const long long minorStart = xMajor ? y1 : x1;
    const long long majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const long long minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long majorLow = xMajor ? clipLeft_ : clipTop_;
    const long long majorHigh = xMajor ? clipRight_ : clipBottom_;
    const long long minorLow = xMajor ? clipTop_ : clipLeft_;
    const long long minorHigh = xMajor ? clipBottom_ : clipRight_;

    // Steps whose major coordinate is on the screen (within the clip box).
    long long first = 0, last = steps;
    if (majorSign > 0) {
        first = std::max(first, majorLow - majorStart);
        last = std::min(last, majorHigh - majorStart);
    } else {
        first = std::max(first, majorStart - majorHigh);
        last = std::min(last, majorStart - majorLow);
    }
    if (first > last)
        return;
    // Steps whose minor coordinate is on the screen (within the clip box): the offset from
    // minorStart, in the direction of minorSign, must lie in [lower, upper].
    const long long lower = minorSign > 0 ? minorLow - minorStart : minorStart - minorHigh;
    const long long upper = minorSign > 0 ? minorHigh - minorStart : minorStart - minorLow;
    long long minorFirst = 0, minorLast = 0;
    if (!minorRange(steps, span, lower, upper, minorFirst, minorLast))
        return;
    first = std::max(first, minorFirst);
    last = std::min(last, minorLast);
    if (first > last)
        return;

    // Walk the visible steps with the remainder of the division carried from step to step.
    const long long denominator = 2 * steps;
    long long numerator = 2 * first * span + steps;
    long long offset = numerator / denominator;
    long long remainder = numerator % denominator;
    const long long major = majorStart + majorSign * first;
    const long long minor = minorStart + minorSign * offset;
    {
        // The box from the first visible pixel to the last holds them all.
        const long long majorEnd = majorStart + majorSign * last;
        const long long minorEnd =
            minorStart + minorSign * ((2 * last * span + steps) / denominator);
        const long long xa = xMajor ? major : minor, xb = xMajor ? majorEnd : minorEnd;
        const long long ya = xMajor ? minor : major, yb = xMajor ? minorEnd : majorEnd;
        damage_.markRect(static_cast<int>(std::min(xa, xb)), static_cast<int>(std::min(ya, yb)),
                         static_cast<int>(std::max(xa, xb)), static_cast<int>(std::max(ya, yb)));
    }
    const long long majorStride = xMajor ? majorSign : majorSign * screenWidth;
    const long long minorStride = xMajor ? minorSign * screenWidth : minorSign;
    std::uint8_t* pixel =
        raster_.data() + (xMajor ? minor * screenWidth + major : major * screenWidth + minor);
    for (long long i = first;; ++i) {
        *pixel = index;
        if (i == last)
            break;
        pixel += majorStride;
        remainder += 2 * span;
        if (remainder >= denominator) {
            remainder -= denominator;
            pixel += minorStride;
        }
    }
}

void Console::clipLines(int left, int top, int right, int bottom) {
    clipLeft_ = std::max(left, 0);
    clipTop_ = std::max(top, 0);
    clipRight_ = std::min(right, screenWidth - 1);
    clipBottom_ = std::min(bottom, screenHeight - 1);
}

void Console::clearLineClip() {
    clipLines(0, 0, screenWidth - 1, screenHeight - 1);
}

void Console::setPixel(std::int16_t x, std::int16_t y, std::int16_t colour) {
    if (x < 0 || x >= screenWidth || y < 0 || y >= screenHeight)
        return;
    raster_[static_cast<std::size_t>(y) * screenWidth + x] = colourIndex(colour);
    damage_.markPixel(x, y);
}

std::int16_t Console::getPixel(std::int16_t x, std::int16_t y) const {
    if (x < 0 || x >= screenWidth || y < 0 || y >= screenHeight)
        return 0;
    return raster_[static_cast<std::size_t>(y) * screenWidth + x];
}

// Sets a pixel given in wide coordinates; nothing happens off the screen.
void Console::plot(double x, double y, std::uint8_t colour) {
    if (!(x >= 0 && x < screenWidth && y >= 0 && y < screenHeight))
        return;
    const int column = static_cast<int>(x), row = static_cast<int>(y);
    raster_[static_cast<std::size_t>(row) * screenWidth + static_cast<std::size_t>(column)] =
        colour;
    damage_.markPixel(column, row);
}

void Console::drawCircle(float x, float y, float r, std::int16_t colour) {
    // The outline: the centre rounded to the nearest pixel (ties to even); for each whole offset
    // u = 0, 1, ... up to the 45-degree point, v = sqrt(r^2 - u^2) rounded, and the eight
    // symmetric pixels (cx +- u, cy +- v), (cx +- v, cy +- u). Only the offsets u whose pixels
    // can be on the screen are visited, so a huge circle costs no more than the screen's width.
    // Beyond 2^40 pixels whole offsets are no longer exact in the arithmetic below; such a
    // circle (or centre) is far beyond any picture, and nothing is drawn.
    constexpr double largest = 1099511627776.0;  // 2^40
    if (!(std::fabs(x) <= largest && std::fabs(y) <= largest && r >= 0 && r <= largest))
        return;
    const std::uint8_t index = colourIndex(colour);
    const double cx = std::nearbyint(static_cast<double>(x));
    const double cy = std::nearbyint(static_cast<double>(y));
    const double radius = r;
    const auto vOf = [&](double u) { return std::nearbyint(std::sqrt(radius * radius - u * u)); };
    // Last offset of the octant: the largest u with u <= v(u).
    double uEnd = std::floor(radius / std::sqrt(2.0));
    while (uEnd > 0 && uEnd > vOf(uEnd))
        uEnd -= 1;
    while (uEnd + 1 <= radius && uEnd + 1 <= vOf(uEnd + 1))
        uEnd += 1;

    // Offsets u in [0, uEnd] for which centre + u or centre - u lies in [0, limit].
    const auto visit = [&](double centre, double limit, auto&& draw) {
        const double aLow = std::max(0.0, -centre), aHigh = std::min(uEnd, limit - centre);
        const double bLow = std::max(0.0, centre - limit), bHigh = std::min(uEnd, centre);
        for (double u = aLow; u <= aHigh; u += 1)
            draw(u);
        for (double u = bLow; u <= bHigh; u += 1) {
            if (u >= aLow && u <= aHigh)
                continue;  // already drawn
            draw(u);
        }
    };
    visit(cx, screenWidth - 1, [&](double u) {
        const double v = vOf(u);
        plot(cx + u, cy + v, index);
        plot(cx + u, cy - v, index);
        plot(cx - u, cy + v, index);
        plot(cx - u, cy - v, index);
    });
    visit(cy, screenHeight - 1, [&](double u) {
        const double v = vOf(u);
        plot(cx + v, cy + u, index);
        plot(cx - v, cy + u, index);
        plot(cx + v, cy - u, index);
        plot(cx - v, cy - u, index);
    });
}

}  // namespace uf
