#include "app/command_number.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace uf {

std::optional<double> parseFiniteNumber(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const std::string terminated(text);
    char* end = nullptr;
    const double value = std::strtod(terminated.c_str(), &end);
    // Beyond the double range strtod gives an infinity, which is refused with NaN and inf.
    if (end != terminated.c_str() + terminated.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace uf
