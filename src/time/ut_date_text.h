#pragma once
// Dates and times written on the command line: YYYY-MM-DDTHH:MM[:SS] in Universal Time.
#include <string_view>

namespace uf {

// The entries of the start dialog's date entry for one instant: month, day and (astronomical)
// year, and the Universal Time in the packed form HR.MISEHU.
struct DialogDate {
    double month = 0;
    double day = 0;
    double year = 0;
    double utPacked = 0;
};

// Reads YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS (the year may have a sign and any number of
// digits; month 1-12, day 1-31, hours 0-23, minutes and seconds 0-59). The packed time is the
// double of the decimal text "HH.MMSS", so that its digits are those a user would type.
// Returns false for anything else.
bool parseUtDateTime(std::string_view text, DialogDate& date);

// The packed time HR.MISEHU of hours, minutes and seconds, as typed in the start dialog.
double packedFromClock(int hours, int minutes, int seconds);

}  // namespace uf
