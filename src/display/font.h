#pragma once

namespace uf {

// The 8x16 console font: glyph g, row r (0 = top) is consoleFont[g][r]; bit 7 is the leftmost
// pixel. Index = character code for ASCII. Generated at build time from Debian's
// console-setup-linux font Uni2-VGA16.
extern const unsigned char consoleFont[256][16];

}  // namespace uf
