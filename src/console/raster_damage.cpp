#include "console/raster_damage.h"

#include <algorithm>
#include <cstring>

namespace uf {
namespace {

// Spans of consecutive rows share a rectangle when they come this close (pixels): the few pixels
// sent twice cost less than a further rectangle handed to the window system.
constexpr int mergeGap = 8;

// The first column in [first, end) where rows a and b differ; they differ somewhere there.
int firstDifference(const std::uint8_t* a, const std::uint8_t* b, int first, int end) {
    // Eight columns at a time, then one by one within the eight that differ.
    while (end - first >= 8 && std::memcmp(a + first, b + first, 8) == 0)
        first += 8;
    while (a[first] == b[first])
        ++first;
    return first;
}

// The column past the last one in [first, end) where rows a and b differ; a[first] != b[first].
int lastDifference(const std::uint8_t* a, const std::uint8_t* b, int first, int end) {
    while (end - first >= 8 && std::memcmp(a + end - 8, b + end - 8, 8) == 0)
        end -= 8;
    while (a[end - 1] == b[end - 1])
        --end;
    return end;
}

}  // namespace

void RasterDamage::markRect(int xFirst, int yFirst, int xLast, int yLast) {
    const auto first = static_cast<std::int16_t>(xFirst);
    const auto end = static_cast<std::int16_t>(xLast + 1);
    for (int y = yFirst; y <= yLast; ++y) {
        first_[y] = std::min(first_[y], first);
        end_[y] = std::max(end_[y], end);
    }
    top_ = std::min(top_, yFirst);
    bottom_ = std::max(bottom_, yLast + 1);
}

void RasterDamage::markAll() {
    first_.fill(0);
    end_.fill(static_cast<std::int16_t>(screenWidth));
    top_ = 0;
    bottom_ = screenHeight;
    whole_ = true;
}

void RasterDamage::add(const RasterDamage& other) {
    for (int y = other.top_; y < other.bottom_; ++y) {
        if (other.first_[y] < other.end_[y])
            widen(y, other.first_[y], other.end_[y]);
    }
    whole_ = whole_ || other.whole_;
}

void RasterDamage::clear() {
    first_.fill(static_cast<std::int16_t>(screenWidth));
    end_.fill(0);
    top_ = screenHeight;
    bottom_ = 0;
    whole_ = false;
}

RasterDamage takeChanges(const Raster& now, Raster& shown, const RasterDamage& maybe) {
    RasterDamage changed;
    for (int y = maybe.top(); y < maybe.bottom(); ++y) {
        int first = maybe.spanFirst(y);
        int end = maybe.spanEnd(y);
        const std::size_t row = static_cast<std::size_t>(y) * screenWidth;
        const std::uint8_t* a = now.data() + row;
        std::uint8_t* b = shown.data() + row;
        if (first >= end ||
            std::memcmp(a + first, b + first, static_cast<std::size_t>(end - first)) == 0)
            continue;  // the usual case: text written again as it was
        first = firstDifference(a, b, first, end);
        end = lastDifference(a, b, first, end);
        if (first < end) {
            changed.markRect(first, y, end - 1, y);
            std::memcpy(b + first, a + first, static_cast<std::size_t>(end - first));
        }
    }
    return changed;
}

std::vector<RasterRect> damageRectangles(const RasterDamage& damage) {
    std::vector<RasterRect> rects;
    RasterRect open;  // the rectangle of the rows just above, height 0 when none
    for (int y = damage.top(); y <= damage.bottom(); ++y) {
        const bool marked = y < damage.bottom() && damage.spanFirst(y) < damage.spanEnd(y);
        const int first = marked ? damage.spanFirst(y) : 0;
        const int end = marked ? damage.spanEnd(y) : 0;
        if (open.height > 0 && marked && first <= open.x + open.width + mergeGap &&
            end + mergeGap >= open.x) {
            const int right = std::max(open.x + open.width, end);
            open.x = std::min(open.x, first);
            open.width = right - open.x;
            open.height += 1;
            continue;
        }
        if (open.height > 0)
            rects.push_back(open);
        open = marked ? RasterRect{first, y, end - first, 1} : RasterRect{};
    }
    return rects;
}

}  // namespace uf
