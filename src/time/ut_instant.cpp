#include "time/ut_instant.h"

#include <string>

#include "time/julian_day.h"
#include "time/ut_date_text.h"

namespace uf {

std::optional<double> parseUtInstant(std::string_view text) {
    if (!text.empty() && text.back() == 'Z')
        text.remove_suffix(1);
    // The milliseconds: one to three digits after a point that follows the seconds.
    double fraction = 0;
    const std::size_t point = text.find('.');
    if (point != std::string_view::npos) {
        const std::string_view digits = text.substr(point + 1);
        if (digits.empty() || digits.size() > 3)
            return std::nullopt;
        double scale = 0.1;
        for (const char c : digits) {
            if (c < '0' || c > '9')
                return std::nullopt;
            fraction += (c - '0') * scale;
            scale /= 10;
        }
        text = text.substr(0, point);
        // Only after whole seconds: YYYY-MM-DDTHH:MM:SS has two colons.
        if (text.find(':') == std::string_view::npos || text.find(':') == text.rfind(':'))
            return std::nullopt;
    }
    std::string full(text);
    const bool dateOnly = full.find('T') == std::string::npos;
    if (dateOnly)
        full += "T00:00";
    WrittenDate date;
    if (parseUtDateTime(full, date) != DateProblem::none)
        return std::nullopt;
    // The hours, minutes and seconds again from the text (the packed time is for the dialog).
    const std::size_t t = full.find('T');
    const std::string clock = full.substr(t + 1);
    const int hours = std::stoi(clock.substr(0, 2));
    const int minutes = std::stoi(clock.substr(3, 2));
    const int seconds = clock.size() > 5 ? std::stoi(clock.substr(6, 2)) : 0;
    const double midnight = calendarToJulianDay(date.month, date.day, date.year, 0).julianDay;
    return midnight + ((hours * 3600.0 + minutes * 60.0 + seconds) + fraction) / 86400;
}

}  // namespace uf
