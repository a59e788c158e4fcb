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

// Whole hours and whole minutes (0 to 59) as the packed value hours + minutes / 100, with its
// text in numberText's form (a leading blank, no zero before the point, trailing zeros dropped:
// " 3.25", " .07", " 12.3", " 13", " 0") written from the digits, free of the stored double's
// error. Values that are not whole hours and minutes of a day get numberText of the value.
PackedTime packWholeMinutes(double wholeHours, double minutes);

}  // namespace uf
