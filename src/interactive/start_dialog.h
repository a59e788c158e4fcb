#pragma once
// The text dialog that opens the run: the start instant (a date with Universal Time, or a
// Julian Day), the time step and the orientation.
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "interactive/app_state.h"

namespace uf {

// Writes a title centred on the 40 columns of the dialog: roundToInt((40 - length) / 2) + 1
// blanks, then the title and a line break.
void writeCentred(Console& console, std::string_view title);

// The choice between date entry and Julian Day entry. Sets julianDay, the calendar fields and
// utPacked (utText as well for a Julian Day) and returns true with the start instant in
// startCenturies (Julian centuries from J2000.0); returns false when Q was chosen (the screen is
// then cleared). Asks again after any other key.
bool dateDialog(Console& console, AppState& state, double& startCenturies);

// The state changes of a date entry (month, day, year, packed Universal Time): the calendar
// fields, utPacked and julianDay. Returns the instant T in Julian centuries from J2000.0.
double applyDateEntry(AppState& state, double month, double day, double year, double utPacked);

// The state changes of a Julian Day entry: julianDay, the calendar fields, utPacked and utText.
// Returns T.
double applyJulianDayEntry(AppState& state, double julianDay);

// The dialog's first steps: graphics mode, the chart centre and aspect, a cleared screen.
void openDialogScreen(Console& console, AppState& state);

// The dialog's last steps: the step (hours typed), the orientation, trails off, a cleared
// screen, and the start instant as the current and the last planet instant.
void finishDialog(Console& console, AppState& state, double startCenturies, double stepHours,
                  std::int16_t southUp);

// The whole dialog: graphics mode, chart centre, start instant, step, orientation. Returns true
// when the animation is to start at the entered instant, false when the user chose Q.
bool startDialog(Console& console, AppState& state);

}  // namespace uf
