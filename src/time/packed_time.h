#pragma once
// The packed time of day HR.MISEHU: integer part hours, then decimal digit pairs of minutes,
// seconds and hundredths, read from the number's decimal text.
#include <string>

namespace uf {

// Decimal hours of a packed time; negative values stand for the negated time.
double packedTimeToHours(double packed);

// Hours and whole minutes as a packed value, hours + minutes / 100, with its text.
struct PackedTime {
    double value = 0;
    std::string text;
};

// Decimal hours (0 up to 24) to the packed HR.MI value and its text; 0 gives the text "0".
PackedTime hoursToPackedTime(double hours);

}  // namespace uf
