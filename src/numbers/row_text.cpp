#include "numbers/row_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "numbers/decimal_conversion.h"

namespace uf {

char* writeShortest(char* out, double x) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::to_chars(out, out + shortestTextMax, x).ptr;
#else
    // The web build's C++ library has no std::to_chars for doubles: the C library's conversions
    // give the same text, more slowly.
    const std::string text = std::isfinite(x) ? shortestText(x)
                             : std::isnan(x)  ? "nan"
                             : x < 0          ? "-inf"
                                              : "inf";
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
#endif
}

void TextRow::number(double x) {
    const std::size_t size = text_.size();
    text_.resize(size + shortestTextMax);
    char* const end = writeShortest(text_.data() + size, x);
    text_.resize(static_cast<std::size_t>(end - text_.data()));
}

}  // namespace uf
