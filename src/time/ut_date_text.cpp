#include "time/ut_date_text.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace uf {

namespace {

// Reads exactly `width` decimal digits at text[pos], advancing pos.
bool readDigits(std::string_view text, std::size_t& pos, std::size_t width, int& value) {
    if (pos + width > text.size()) return false;
    value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += width;
    return true;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

double packedFromClock(int hours, int minutes, int seconds) {
    char packed[32];
    std::snprintf(packed, sizeof packed, "%d.%02d%02d", hours, minutes, seconds);
    return std::strtod(packed, nullptr);
}

bool parseUtDateTime(std::string_view text, DialogDate& date) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t yearStart = pos;
    double year = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        year = year * 10 + (text[pos] - '0');
        ++pos;
        if (pos - yearStart > 9) return false;  // more years than any date needs
    }
    if (pos == yearStart) return false;
    int month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
    if (!expect(text, pos, '-') || !readDigits(text, pos, 2, month) || !expect(text, pos, '-') ||
        !readDigits(text, pos, 2, day) || !expect(text, pos, 'T') ||
        !readDigits(text, pos, 2, hours) || !expect(text, pos, ':') ||
        !readDigits(text, pos, 2, minutes)) {
        return false;
    }
    if (pos < text.size() && (!expect(text, pos, ':') || !readDigits(text, pos, 2, seconds))) {
        return false;
    }
    if (pos != text.size()) return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hours > 23 || minutes > 59 ||
        seconds > 59) {
        return false;
    }
    date.month = month;
    date.day = day;
    date.year = negative ? -year : year;
    date.utPacked = packedFromClock(hours, minutes, seconds);
    return true;
}

}  // namespace uf
