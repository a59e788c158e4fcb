#pragma once

namespace uf {

// The 8x16 console font: glyph g, row r (0 = top) is consoleFont[g][r]; bit 7 is the leftmost
// pixel. Index = character code, Latin-1 (codes 0-255 are U+0000-U+00FF); codes without a glyph
// of their own (control characters) show the font's replacement glyph. Generated at build time
// from Debian's console-setup-linux font Uni2-VGA16.
extern const unsigned char consoleFont[256][16];

}  // namespace uf
