#pragma once
// A record of which pixels of the raster changed, so that a window can redraw only those.
#include <array>
#include <cstdint>
#include <vector>

#include "console/raster.h"

namespace uf {

// A rectangle of raster pixels: columns [x, x + width), rows [y, y + height).
struct RasterRect {
    int x = 0, y = 0, width = 0, height = 0;  // pixels
    bool operator==(const RasterRect&) const = default;
};

// The pixels that may have changed since the record was last cleared: for each pixel row one
// span of columns holding every marked pixel of that row. Marking costs a few comparisons, so
// every write to the raster can mark what it wrote.
class RasterDamage {
  public:
    RasterDamage() { clear(); }

    // Marks pixel (x, y), which the caller keeps on the screen.
    void markPixel(int x, int y) { widen(y, x, x + 1); }
    // Marks the pixels of columns xFirst..xLast in rows yFirst..yLast (inclusive, on the screen).
    void markRect(int xFirst, int yFirst, int xLast, int yLast);
    // Marks every pixel, as a whole new picture.
    void markAll();
    // Keeps the marks but no longer as a whole new picture: every marked pixel is then compared
    // with what is shown, and only those that differ are handed over (a picture drawn again
    // that differs from the last in a small part).
    void keepAsMarks() { whole_ = false; }
    // Adds the marks of other.
    void add(const RasterDamage& other);
    // No pixel marked.
    void clear();

    bool empty() const { return top_ >= bottom_; }
    // True after markAll (or adding a record that had it) until the next clear.
    bool wholeScreen() const { return whole_; }
    // Rows [top(), bottom()) hold every marked pixel.
    int top() const { return top_; }
    int bottom() const { return bottom_; }
    // The marked columns of row y: [spanFirst(y), spanEnd(y)), empty when first >= end.
    int spanFirst(int y) const { return first_[y]; }
    int spanEnd(int y) const { return end_[y]; }

  private:
    void widen(int y, int first, int end) {
        if (first < first_[y])
            first_[y] = static_cast<std::int16_t>(first);
        if (end > end_[y])
            end_[y] = static_cast<std::int16_t>(end);
        if (y < top_)
            top_ = y;
        if (y >= bottom_)
            bottom_ = y + 1;
    }

    std::array<std::int16_t, screenHeight> first_;  // column, screenWidth when the row is clean
    std::array<std::int16_t, screenHeight> end_;    // column past the span, 0 when clean
    int top_ = screenHeight, bottom_ = 0;           // rows
    bool whole_ = false;
};

// The pixels within the marks of maybe where now differs from shown, as a new record whose spans
// are as narrow as those differences; copies those pixels of now into shown, so that shown
// becomes now wherever maybe was marked.
RasterDamage takeChanges(const Raster& now, Raster& shown, const RasterDamage& maybe);

// Rectangles, top to bottom and not overlapping, that together cover every marked pixel of
// damage: consecutive rows whose spans overlap or nearly touch share one rectangle, the union of
// their spans.
std::vector<RasterRect> damageRectangles(const RasterDamage& damage);

}  // namespace uf
