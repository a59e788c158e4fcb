#pragma once

namespace uf {

// The small font of the chart's labels, cells 5 pixels wide and 7 rows high: glyph c, row r
// (0 = top) is labelFont[c][r]; bit 7 is the leftmost pixel. Index = ASCII code; codes below 32
// and 127 are blank. Generated at build time from the 5x7 fixed font of Debian's xfonts-base.
inline constexpr int labelFontWidth = 5;   // pixels
inline constexpr int labelFontHeight = 7;  // pixels
extern const unsigned char labelFont[128][7];

}  // namespace uf
