/*
 * Turns the texts for a start instant and a time step into a StartRequest, and starts the run from
 * it without asking the user. startAtRequest goes through the same kind of steps as a dialog: open
 * the screen, enter the instant, finish with step and orientation. The problem texts set here
 * begin with "is", so the caller puts the refused value before them.
 */
#include "app/start_request.h"

#include <algorithm>
#include <optional>

#include "app/command_number.h"
#include "app/instant_range.h"
#include "app/start_dialog.h"
#include "time/julian_day.h"

namespace uf {

bool parseStartWhen(std::string_view when, std::time_t now, StartRequest& request,
                    std::string& problem) {
    if (when == "now") {
        std::tm utc{};
        if (gmtime_r(&now, &utc) == nullptr)
            return false;
        request.byJulianDay = false;
        // tm counts months from 0 and years from 1900: 0 and 125 become month 1 of 2025.
        request.date.month = utc.tm_mon + 1;
        request.date.day = utc.tm_mday;
        request.date.year = utc.tm_year + 1900.0;
        // tm_sec may be 60 in a leap second, hence the limit of 59.
        request.date.utPacked = packedFromClock(utc.tm_hour, utc.tm_min, std::min(utc.tm_sec, 59));
        return true;
    }
    const DateProblem dateProblem = parseUtDateTime(when, request.date);
    if (dateProblem == DateProblem::none) {
        // request.date is filled before the range is checked, so it must not be used after a
        // refusal.
        const DialogDate& date = request.date;
        if (!isAcceptedJulianDay(
                calendarToJulianDay(date.month, date.day, date.year, date.utPacked).julianDay)) {
            problem = std::string("is outside ") + acceptedRangeText;
            return false;
        }
        request.byJulianDay = false;
        return true;
    }
    // Only a text that does not have the form of a date is tried as a Julian Day.
    if (dateProblem != DateProblem::wrongForm) {
        problem = dateProblemText(dateProblem);
        return false;
    }
    const std::optional<double> julianDay = parseFiniteNumber(when);
    if (!julianDay) {
        problem = "is not now, a date and time YYYY-MM-DDTHH:MM[:SS] or a Julian Day";
        return false;
    }
    if (!isAcceptedJulianDay(*julianDay)) {
        problem = std::string("is outside ") + acceptedRangeText;
        return false;
    }
    request.byJulianDay = true;
    request.julianDay = *julianDay;
    return true;
}

bool parseStartStep(std::string_view hours, StartRequest& request, std::string& problem) {
    const std::optional<double> value = parseFiniteNumber(hours);
    if (!value) {
        problem = notAFiniteNumber;
        return false;
    }
    request.stepHours = *value;
    return true;
}

void startAtRequest(Console& console, AppState& state, const StartRequest& request) {
    openDialogScreen(console, state);
    const double startCenturies = request.byJulianDay
                                      ? applyJulianDayEntry(state, request.julianDay)
                                      : applyDateEntry(state, request.date.month, request.date.day,
                                                       request.date.year, request.date.utPacked);
    finishDialog(console, state, startCenturies, request.stepHours, request.southUp);
}

}  // namespace uf
