#include "numbers/text_lines.h"

#include <algorithm>

namespace uf {

// Given the line to fill; returns the next line from start_, its end past its line feed (or at
// the end of the text), and for a line longer than the cap its first cap bytes, tooLong set and
// end one byte past them.
bool TextLines::next(TextLine& line) {
    if (start_ >= text_.size())
        return false;
    const std::size_t feed = text_.find('\n', start_);
    const std::size_t stop = feed == std::string_view::npos ? text_.size() : feed;
    line.number = ++number_;
    line.tooLong = stop - start_ > cap_;
    if (line.tooLong) {
        line.text = text_.substr(start_, cap_);
        line.end = start_ + cap_ + 1;
    } else {
        line.text = text_.substr(start_, stop - start_);
        line.end = std::min(stop + 1, text_.size());
    }
    start_ = stop + 1;
    return true;
}

}  // namespace uf
