/*
 * Walks the line with one index, alternating scanNumber with a separator check, and hands the
 * numbers over only once the whole line has passed.
 */
#include "console/number_line.h"

#include <cmath>

#include "numbers/number_scan.h"

namespace uf {
namespace {

bool isIgnored(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t skipIgnored(std::string_view line, std::size_t at) {
    while (at < line.size() && isIgnored(line[at]))
        ++at;
    return at;
}

}  // namespace

NumberLineResult parseNumberLine(std::string_view line, int count, std::vector<double>& values) {
    values.clear();
    std::vector<double> read;
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        // After a trailing comma at equals line.size(), which substr accepts, so "5," with count 2
        // scans an empty second field as 0.
        const ScannedNumber n = scanNumber(line.substr(at));
        if (std::isinf(n.value))
            return NumberLineResult::overflow;  // only a number beyond the range reads as infinity
        read.push_back(n.value);
        at = skipIgnored(line, at + n.length);
        if (i + 1 < count) {
            if (at >= line.size() || line[at] != ',')
                return NumberLineResult::rejected;
            ++at;
        } else if (at != line.size()) {
            // With count 2, "1,2,3" ends here at the second comma.
            return NumberLineResult::rejected;
        }
    }
    values = std::move(read);
    return NumberLineResult::accepted;
}

}  // namespace uf
