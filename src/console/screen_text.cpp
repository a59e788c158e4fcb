#include "console/screen_text.h"

#include <array>
#include <map>

#include "console/font.h"

namespace uf {
namespace {

using CellBits = std::array<unsigned char, 16>;  // one byte per pixel row, bit 7 leftmost

// The character each glyph of the font stands for, in UTF-8. Printable ASCII comes first, so a
// glyph shared by two codes (the blank and the no-break space) reads as the ASCII character;
// control codes stand for no character and are left out.
const std::map<CellBits, std::string>& glyphCharacters() {
    static const std::map<CellBits, std::string> characters = [] {
        std::map<CellBits, std::string> map;
        const auto add = [&](int code) {
            CellBits bits;
            for (int row = 0; row < 16; ++row)
                bits[row] = consoleFont[code][row];
            std::string text;
            if (code < 0x80) {
                text = std::string(1, static_cast<char>(code));
            } else {
                text = {static_cast<char>(0xC0 | (code >> 6)),
                        static_cast<char>(0x80 | (code & 0x3F))};
            }
            map.emplace(bits, text);  // keeps the first character of a shared glyph
        };
        for (int code = 0x20; code < 0x7F; ++code)
            add(code);
        for (int code = 0xA0; code < 0x100; ++code)
            add(code);
        return map;
    }();
    return characters;
}

constexpr const char* unknownCell = "\xC2\xB7";  // U+00B7 MIDDLE DOT

// The character of the cell at text row `row`, column `column` (both from 0), or U+00B7.
std::string cellText(const Raster& screen, int row, int column) {
    CellBits bits{};
    for (int y = 0; y < 16; ++y) {
        const std::uint8_t* pixel = screen.data() + (row * 16 + y) * screenWidth + column * 8;
        unsigned value = 0;
        for (int x = 0; x < 8; ++x) {
            if (pixel[x] == 15) {
                value |= 0x80u >> x;
            } else if (pixel[x] != 0) {
                return unknownCell;
            }
        }
        bits[y] = static_cast<unsigned char>(value);
    }
    const auto& characters = glyphCharacters();
    const auto found = characters.find(bits);
    return found == characters.end() ? unknownCell : found->second;
}

}  // namespace

std::string screenRow(const Raster& screen, int row) {
    std::string text;
    if (row < 1 || row > textRows)
        return text;
    for (int column = 0; column < textColumns; ++column)
        text += cellText(screen, row - 1, column);
    return text;
}

std::string screenText(const Raster& screen) {
    std::string text;
    for (int row = 1; row <= textRows; ++row) {
        text += screenRow(screen, row);
        text += '\n';
    }
    return text;
}

}  // namespace uf
