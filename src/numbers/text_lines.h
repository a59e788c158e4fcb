#pragma once
// The lines of a text held in memory, one after another, each with its number and with a cap on
// its length: the common part of the readers of line-based files (star catalogues, scripts).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace uf {

// One line of a text.
struct TextLine {
    std::string_view text;     // without its line feed; a carriage return before it stays
    std::uint64_t number = 0;  // 1 for the first line
    std::size_t end = 0;       // bytes of the text up to the end of the line and its line feed
    bool tooLong = false;      // the line holds more than the cap; text is its first `cap` bytes
};

// Splits a text at its line feeds. A last line without a line feed counts when it holds a byte;
// a text ending in a line feed has no empty line after it.
class TextLines {
  public:
    // Given the text (kept by reference: it must outlive the reader) and the most bytes a line
    // may hold.
    explicit TextLines(std::string_view text, std::size_t cap = std::string_view::npos)
        : text_(text), cap_(cap) {}

    // Given the line to fill; returns false, leaving it as it was, when no line is left.
    bool next(TextLine& line);

    // The number of the last line given, 0 before the first.
    std::uint64_t lineCount() const { return number_; }

  private:
    std::string_view text_;
    std::size_t cap_;
    std::size_t start_ = 0;
    std::uint64_t number_ = 0;
};

}  // namespace uf
