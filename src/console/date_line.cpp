/*
 * Builds a slash-separated date from consecutive console writes, passing the caller's newline
 * choice only to the last.
 */
#include "console/date_line.h"

namespace uf {

void writeMonthDayYear(Console& console, double month, double day, double year, bool newline) {
    console.writeNumber(month, false);
    console.writeText("/", false);
    console.writeNumber(day, false);
    console.writeText("/", false);
    console.writeNumber(year, newline);
}

}  // namespace uf
