/*
 * Measures lines of text without a font, so that a layout can reserve room before anything is
 * drawn. The width is a sum of generous advances per character, and with the ascent and descent it
 * makes the box of the text item.
 */
#include "print/page_items.h"

#include <utility>

namespace uf {
namespace {

// The advance of a character in ems, rounded up over the common sans-serif faces.
double advanceEms(unsigned char c) {
    switch (c) {
        case 'i':
        case 'j':
        case 'l':
        case 'I':
        case '.':
        case ',':
        case ':':
        case ';':
        case '\'':
        case '|':
        case '!':
            return 0.34;
        case ' ':
        case 'f':
        case 'r':
        case 't':
        case '(':
        case ')':
        case '[':
        case ']':
        case '-':
        case '/':
        case '"':
            return 0.46;
        case 'm':
        case 'w':
            return 1.0;
        case 'M':
        case 'W':
            return 1.04;
        default:
            break;
    }
    if (c >= 'A' && c <= 'Z')
        return 0.82;
    if (c >= '0' && c <= '9')
        return 0.66;
    if (c >= 'a' && c <= 'z')
        return 0.66;
    return 0.9;
}

}  // namespace

double textWidthMm(std::string_view text, double size) {
    double ems = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80)
            continue;  // a continuation byte of a character counted at its first byte
        // Beyond ASCII a whole em is taken: "2°" is 0.66 + 1 = 1.66 ems, 4.98 mm at a size of 3
        // mm.
        ems += c < 0x80 ? advanceEms(c) : 1.0;
    }
    return ems * size;
}

PageText pageText(std::string text, double left, double baseline, double size, bool bold) {
    PageText item;
    item.left = left;
    item.baseline = baseline;
    item.size = size;
    item.bold = bold;
    // Bold strokes run wider, hence a tenth more than the plain measure.
    const double width = textWidthMm(text, size) * (bold ? 1.1 : 1.0);
    item.box = {left, baseline - textAscent * size, left + width, baseline + textDescent * size};
    // Moved last, because the width above is measured from the same string.
    item.text = std::move(text);
    return item;
}

}  // namespace uf
