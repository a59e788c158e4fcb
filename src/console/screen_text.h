#pragma once
// The text that is really on the screen, read back from the pixels against the font.
#include <string>

#include "console/console.h"

namespace uf {

// 30 lines of 80 characters, each ending in a line feed, UTF-8. A cell whose pixels are exactly
// a glyph of the font in colour 15 on colour 0 gives that character (an all-black cell a
// blank); any other cell gives U+00B7.
std::string screenText(const Raster& screen);

// Row `row` (1-30) of screenText, without its line feed.
std::string screenRow(const Raster& screen, int row);

}  // namespace uf
