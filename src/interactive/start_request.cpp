/*
 * Reads a start instant and a step from text into a StartRequest, then takes the chart through the
 * start dialog's own state changes without asking anything. The parsers report failure by
 * returning false with a reason in problem. startAtRequest checks nothing itself, so it relies on
 * values they have accepted.
 */
#include "interactive/start_request.h"

#include <optional>

#include "cli/instant_range.h"
#include "interactive/start_dialog.h"
#include "numbers/decimal_conversion.h"
#include "time/julian_day.h"

namespace uf {

bool parseStartWhen(std::string_view when, std::time_t now, StartRequest& request,
                    std::string& problem) {
    const DateProblem dateProblem = readWrittenDate(when, now, request.date);
    if (dateProblem == DateProblem::none) {
        const double julianDay = writtenJulianDay(request.date);
        if (!isAcceptedJulianDay(julianDay)) {
            problem = std::string("is outside ") + acceptedRangeText;
            return false;
        }
        // The dialog's entry keeps a time to the hundredth of a second; an instant finer than
        // that (or a leap second) starts the chart by its Julian Day.
        request.byJulianDay = request.date.secondsPastPacked != 0;
        request.julianDay = julianDay;
        return true;
    }
    // Only text that does not have the form of a date goes on to be read as a number, as 2451545
    // does; a date with another problem is reported as such.
    if (dateProblem != DateProblem::wrongForm) {
        problem = dateProblemText(dateProblem);
        return false;
    }
    const std::optional<double> julianDay = parseFiniteNumber(when);
    if (!julianDay) {
        problem = std::string("is not now, a date ") + writtenDateForms + " or a Julian Day";
        return false;
    }
    if (!isAcceptedJulianDay(*julianDay)) {
        problem = std::string("is outside ") + acceptedRangeText;
        return false;
    }
    // With this set, startAtRequest takes julianDay and does not look at date.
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
    // Any finite number is kept as typed, zero and negative steps included.
    request.stepHours = *value;
    return true;
}

void startAtRequest(Console& console, AppState& state, const StartRequest& request) {
    openDialogScreen(console, state);
    // Either entry fills the state's date fields and returns the instant in Julian centuries,
    // which finishDialog needs.
    const double startCenturies = request.byJulianDay
                                      ? applyJulianDayEntry(state, request.julianDay)
                                      : applyDateEntry(state, request.date.month, request.date.day,
                                                       request.date.year, request.date.utPacked);
    finishDialog(console, state, startCenturies, request.stepHours, request.southUp);
}

}  // namespace uf
