#pragma once
// One measured place of a satellite as an 80-column optical record of the Minor Planet Center's
// format, the form in which astrometry of natural satellites is sent.
#include <cmath>
#include <string>

namespace uf {

struct MpcObservation {
    int satellite = 0;        // satellite order: 0 Ariel, 1 Umbriel, 2 Titania, 3 Oberon, 4 Miranda
    double julianDayUtc = 0;  // the instant of the measure
    double raDeg = 0;         // the measured place (ICRS), degrees
    double decDeg = 0;
    double magnitude = NAN;  // NaN: not measured
    char band = 'V';
    std::string observatory;  // the observatory code, three characters
};

// The record, 80 characters without a line end. Columns (1-based): 1-5 the packed designation
// (U001S Ariel ... U005S Miranda: Uranus I to V); 15 the note "C" (a CCD measure); 16-32 the UTC
// date "YYYY MM DD.dddddd"; 33-44 the right ascension "HH MM SS.ddd"; 45-56 the declination
// "sDD MM SS.dd"; 66-71 the magnitude "MM.M" and, after a blank, the band, when measured; 78-80
// the observatory code. The other columns are blank.
std::string mpcRecord(const MpcObservation& observation);

// Whether a text is an observatory code as the record takes it: three digits or capital letters.
bool isObservatoryCode(const std::string& code);

}  // namespace uf
