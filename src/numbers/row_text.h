#pragma once
// Rows of a table written as text into one buffer: numbers in the shortest form that reads back
// to the same double, the texts and separators between them, without a string per field.
#include <cstddef>
#include <string>
#include <string_view>

namespace uf {

// The longest text writeShortest gives: "-2.2250738585072014e-308".
inline constexpr std::size_t shortestTextMax = 24;

// Given a double x and room for shortestTextMax characters at out; writes the shortest
// text that reads back to x, exactly as std::to_chars(x) writes it (the same as shortestText),
// and returns the end of what it wrote. Where 17 significant digits are needed, and x is below
// 1e17 in size, that is the text "%.17g" gives. Infinities and NaN are "inf", "-inf" and "nan".
char* writeShortest(char* out, double x);

// One row of text, built field by field in a buffer that keeps its room from row to row.
class TextRow {
  public:
    // Empties the row (its room stays).
    void clear() { text_.clear(); }

    // Appends x as writeShortest writes it.
    void number(double x);

    // Appends characters.
    void text(std::string_view characters) { text_.append(characters); }
    void text(char c) { text_.push_back(c); }

    // The row so far.
    std::string_view view() const { return text_; }

  private:
    std::string text_;
};

}  // namespace uf
