#pragma once
// A printed page as vector items in millimetres, x to the right and y downwards from the page's
// top left corner: paths, circles and lines of text, in the order they are drawn. A renderer
// (PDF, SVG, PNG) draws them as they are; it decides nothing about the layout.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace uf {

struct PagePoint {
    double x = 0;  // mm right of the page's left edge
    double y = 0;  // mm below the page's top edge
};

// A rectangle, edges included: left <= right, top <= bottom (mm).
struct PageBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The inks of the print palette: black on white, a mid grey, a light grey for the disc.
enum class Ink { black, grey, light, white };

// A line through points, closed or open; stroked when width > 0, filled with `fill` when filled.
struct PagePath {
    std::vector<PagePoint> points;
    bool closed = false;
    double width = 0;  // mm; 0: not stroked
    Ink stroke = Ink::black;
    bool filled = false;
    Ink fill = Ink::black;
    bool dashed = false;
    bool clipped = false;  // kept within the chart's box
};

struct PageCircle {
    PagePoint centre;
    double radius = 0;  // mm
    double width = 0;   // mm; 0: not stroked
    Ink stroke = Ink::black;
    bool filled = false;
    Ink fill = Ink::black;
    bool clipped = false;
};

// A line of text from `left` on its baseline, in a sans-serif face of `size` mm to the em. Its
// ink stays within `box`: a renderer whose font is wider than the layout's measure shrinks the
// text to the box's width.
struct PageText {
    std::string text;  // UTF-8
    double left = 0;
    double baseline = 0;
    double size = 0;  // mm
    bool bold = false;
    PageBox box;
};

using PageItem = std::variant<PagePath, PageCircle, PageText>;

// One sheet: its size, the box clipped items stay within, and its items in drawing order.
struct PageSheet {
    double width = 0;  // mm
    double height = 0;
    PageBox clip;
    std::vector<PageItem> items;
};

// How far the ink of a line of text reaches above and below its baseline, in ems.
inline constexpr double textAscent = 0.78;
inline constexpr double textDescent = 0.24;

// Given a UTF-8 text and a size (mm to the em); returns the width the layout gives it (mm): an
// advance for each character at least that of a common sans-serif face (DejaVu Sans, Liberation
// Sans, Helvetica).
double textWidthMm(std::string_view text, double size);

// Given a text, its left end, its baseline and size; returns it as a page item with its box.
PageText pageText(std::string text, double left, double baseline, double size, bool bold = false);

}  // namespace uf
