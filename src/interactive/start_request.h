#pragma once
// Opening the chart straight at an instant given on the command line, with the state the start
// dialog would set for the same entries.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "console/console.h"
#include "interactive/app_state.h"
#include "time/ut_date_text.h"

namespace uf {

struct StartRequest {
    bool byJulianDay = false;  // true: julianDay as typed at "JD: "; false: the date entry
    WrittenDate date;
    double julianDay = 0;
    double stepHours = 1;
    std::int16_t southUp = 0;
};

// Reads WHEN: "now" (the instant `now` of the system clock, in UT, as a date entry to the
// second), a date YYYY-MM-DD (0 h) or date and time YYYY-MM-DDTHH:MM[:SS[.fff]] in UT, each with
// an optional Z (readWrittenDate), or a Julian Day (a command-line number),
// within the range of instants accepted (app/instant_range.h). Returns false for anything else,
// with the reason in `problem` (the end of a sentence that starts with WHEN).
bool parseStartWhen(std::string_view when, std::time_t now, StartRequest& request,
                    std::string& problem);

// Reads the step in hours, a command-line number, into request.stepHours. Returns false for
// anything else, with the reason in `problem` (the end of a sentence that starts with HOURS).
bool parseStartStep(std::string_view hours, StartRequest& request, std::string& problem);

// Does what the start dialog does for these entries, without its text: graphics mode, chart
// centre, the instant, the step and the orientation.
void startAtRequest(Console& console, AppState& state, const StartRequest& request);

}  // namespace uf
