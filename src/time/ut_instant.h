#pragma once
// An instant of Universal Time written to the millisecond, as the clock lines of a headless
// script give it.
#include <optional>
#include <string_view>

namespace uf {

// Given YYYY-MM-DD (0 h), YYYY-MM-DDTHH:MM, YYYY-MM-DDTHH:MM:SS or YYYY-MM-DDTHH:MM:SS.fff (one
// to three decimals), each with an optional Z, on the chart's calendar; returns the Julian Day
// (UT) of that instant, or nothing when the text is not such an instant. The day's fraction is
// added to the Julian Day of its 0 h, so that the milliseconds come out as exactly as a double
// of that size holds them (about 40 microseconds).
std::optional<double> parseUtInstant(std::string_view text);

}  // namespace uf
