#include "numbers/decimal_conversion.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace uf {

std::string scientificText(double v, int precision) {
    // A leading digit, a point, the digits and "e-308" fit in precision + 8 characters.
    std::vector<char> buffer(static_cast<std::size_t>(precision) + 16);
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*e", precision, v);
    return std::string(buffer.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

DecimalValue readDecimal(const std::string& text) {
    DecimalValue read;
    read.value = std::strtod(text.c_str(), nullptr);
    bool nonZeroDigit = false;
    for (char c : text) {
        if (c == 'e' || c == 'E')
            break;
        nonZeroDigit = nonZeroDigit || (c >= '1' && c <= '9');
    }
    // strtod's errno also reports subnormal results, which are in range; the value tells.
    read.outOfRange = std::isinf(read.value) || (read.value == 0 && nonZeroDigit);
    return read;
}

}  // namespace uf
