#pragma once
// ASCII letters in upper case, for keys and typed text read without regard to case. Bytes beyond
// ASCII (the font's Latin-1 characters) are left as they are.
#include <string>
#include <string_view>

namespace uf {

// c with a ... z turned into A ... Z; any other byte unchanged.
constexpr char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// text with every ASCII letter in upper case.
inline std::string asciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = asciiUpper(c);
    return upper;
}

}  // namespace uf
