/*
 * Runs the opening text dialog and holds the state changes behind it. startDialog prepares the
 * screen, lets dateDialog obtain the instant, asks for step and orientation, and hands all of it
 * to finishDialog. The apply functions, openDialogScreen and finishDialog ask nothing themselves,
 * so a start without questions can reach the same state through them. The start instant travels as
 * a separate value and enters centuriesJ2000 only in finishDialog.
 */
#include "interactive/start_dialog.h"

#include <string>

#include "console/date_line.h"
#include "data/constants.h"
#include "numbers/number_text.h"
#include "time/julian_day.h"

namespace uf {

void writeCentred(Console& console, std::string_view title) {
    // "ENTER START DATE" has 16 characters, so n is 12 and 13 blanks are written. A title may have
    // at most 42 characters, where the count reaches 0; a negative count would become a huge size.
    const int n = roundToInt((40.0 - static_cast<double>(title.size())) / 2);
    console.writeText(std::string(static_cast<std::size_t>(n + 1), ' '), false);
    console.writeText(title, true);
}

namespace {

// The short pause after "REENTER": an empty counted loop, no timed wait.
void reenterPause() {
    // volatile obliges the compiler to keep the writes, and with them the loop.
    volatile int counter = 0;
    for (int i = 1; i <= 2000; ++i) {
        counter = i;
    }
    static_cast<void>(counter);
}

void enterDate(Console& console, AppState& state, double& startCenturies) {
    const std::vector<double> date = console.inputNumber("MO,DY,YR(4DIGIT): ", 3);
    // The date is in the state from here on, while the time is still being asked for.
    state.calendar.month = date[0];
    state.calendar.day = date[1];
    state.calendar.year = date[2];
    const double utPacked = console.inputNumber("UT (HR.MISEHU)", 1)[0];
    startCenturies = applyDateEntry(state, date[0], date[1], date[2], utPacked);
    console.writeText("JD: ", false);
    console.writeNumber(state.julianDay, true);
}

void enterJulianDay(Console& console, AppState& state, double& startCenturies) {
    startCenturies = applyJulianDayEntry(state, console.inputNumber("JD: ", 1)[0]);
    console.writeText("DATE: ", false);
    writeMonthDayYear(console, state.calendar.month, state.calendar.day, state.calendar.year, true);
    console.writeText("UT: ", false);
    console.writeText(state.utText, true);
}

}  // namespace

// Leaves utText untouched; only the Julian Day entry sets it.
double applyDateEntry(AppState& state, double month, double day, double year, double utPacked) {
    state.calendar.month = month;
    state.calendar.day = day;
    state.calendar.year = year;
    state.calendar.utPacked = utPacked;
    const JulianInstant instant = calendarToJulianDay(month, day, year, utPacked);
    state.julianDay = instant.julianDay;
    return instant.centuries;
}

double applyJulianDayEntry(AppState& state, double julianDay) {
    state.julianDay = julianDay;
    const CalendarInstant calendar = julianDayToCalendar(julianDay);
    state.calendar = calendar;
    state.utText = calendar.utText;
    // Julian Day 2451545 gives 0, and 2488070, which is 36525 days later, gives 1.
    return (julianDay - julianDayJ2000) / daysPerCentury;
}

void openDialogScreen(Console& console, AppState& state) {
    console.setGraphicsMode();
    centreChart(state.view.frame);
    console.clearScreen();
}

void finishDialog(Console& console, AppState& state, double startCenturies, double stepHours,
                  std::int16_t southUp) {
    // A step of 24 hours becomes 1/36525 of a century, about 0.0000274.
    state.stepCenturies = stepHours / hoursPerCentury;
    state.view.southUp = southUp;
    state.view.trailsOn = 0;
    console.clearScreen();
    state.centuriesJ2000 = startCenturies;
    // Both instants start equal, so no time has passed since the last planet instant when the
    // animation begins.
    state.lastPlanetCenturies = startCenturies;
}

bool dateDialog(Console& console, AppState& state, double& startCenturies) {
    for (;;) {
        console.writeText("", true);
        console.writeText("CHOOSE:", true);
        console.writeText("MO/DAY/YR OR JD (D/J/Q)", false);
        const std::string key = console.readKey();
        console.writeText("", true);
        // An empty key becomes NUL, which matches no choice and leads to another round.
        const char choice = key.empty() ? '\0' : key[0];
        if (choice == 'Q' || choice == 'q') {
            console.clearScreen();
            return false;
        }
        if (choice == 'D' || choice == 'd') {
            enterDate(console, state, startCenturies);
            return true;
        }
        if (choice == 'J' || choice == 'j') {
            enterJulianDay(console, state, startCenturies);
            return true;
        }
        console.writeText("REENTER", true);
        reenterPause();
    }
}

bool startDialog(Console& console, AppState& state) {
    openDialogScreen(console, state);
    writeCentred(console, "ENTER START DATE");
    double startCenturies = 0;
    // On Q the step, the orientation and the current instant keep their earlier values, though the
    // graphics mode and chart centre are already set.
    if (!dateDialog(console, state, startCenturies)) {
        return false;
    }
    console.writeText("", true);
    const double hours = console.inputNumber("TIME INCREMENT IN HRS: ", 1)[0];
    // The step is in the state while the orientation is asked for; finishDialog sets the same
    // value again.
    state.stepCenturies = hours / hoursPerCentury;
    console.writeText("", true);
    state.view.southUp = 0;
    console.writeText("WANT SOUTH POLE UP? ", false);
    const std::string key = console.readKey();
    // Any key other than Y, or no key at all, means south is not up.
    const bool south = !key.empty() && (key[0] == 'Y' || key[0] == 'y');
    finishDialog(console, state, startCenturies, hours, south ? 1 : 0);
    return true;
}

}  // namespace uf
