#pragma once
// The calendar date as the program writes it on the screen.
#include "console/console.h"

namespace uf {

// Writes month / day / year at the cursor as five items, each number as writeNumber writes it;
// with newline set a line break follows.
void writeMonthDayYear(Console& console, double month, double day, double year, bool newline);

}  // namespace uf
