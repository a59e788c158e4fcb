#pragma once
// The text dialog that opens the run: the start instant (a date with Universal Time, or a
// Julian Day), the time step and the orientation.
#include <string_view>

#include "app/app_state.h"
#include "display/console.h"

namespace uf {

// Writes a title centred on the 40 columns of the dialog: roundToInt((40 - length) / 2) + 1
// blanks, then the title and a line break.
void writeCentred(Console& console, std::string_view title);

// The choice between date entry and Julian Day entry. Sets julianDay, the calendar fields and
// utPacked (utText as well for a Julian Day) and returns true with the start instant in
// startCenturies (Julian centuries from J2000.0); returns false when Q was chosen (the screen is
// then cleared). Asks again after any other key.
bool dateDialog(Console& console, AppState& state, double& startCenturies);

// The whole dialog: graphics mode, chart centre, start instant, step, orientation. Returns true
// when the animation is to start at the entered instant, false when the user chose Q.
bool startDialog(Console& console, AppState& state);

}  // namespace uf
