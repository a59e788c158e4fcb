#pragma once
// Values as a written settings file has them.
#include <cstdio>
#include <string>
#include <string_view>

#include "numbers/decimal_conversion.h"

namespace uf {

// A double as the shortest text that reads back to it, as a TOML float.
inline std::string tomlFloat(double x) {
    std::string number = shortestText(x);
    if (number.find_first_of(".e") == std::string::npos)
        number += ".0";
    return number;
}

// A TOML basic string: quotes, backslashes and control characters escaped.
inline std::string tomlString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (code < 0x20 || code == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", code);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

inline std::string booleanText(bool value) {
    return value ? "true" : "false";
}

}  // namespace uf
