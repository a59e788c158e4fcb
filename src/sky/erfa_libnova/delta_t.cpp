// TT - UT from the leap-second table from 1960 on, and from libnova's historical table before.
// libnova's values after 2010 come from an extrapolation that is 50 to 90 s too large today, which
// would put Uranus up to 0.3" off; the leap-second table has no such drift.
#include "sky/delta_t.h"

#include <erfa.h>
#include <libnova/dynamical_time.h>

namespace uf {
namespace {

// 1960 January 1, 0h UT: the first day of ERFA's table.
constexpr double firstTableJulianDay = 2436934.5;
// TT - TAI, seconds.
constexpr double ttMinusTai = 32.184;

}  // namespace

double ttMinusUtSeconds(double julianDayUT) {
    if (!(julianDayUT >= firstTableJulianDay)) {
        return ln_get_dynamical_time_diff(julianDayUT);
    }
    int year = 0;
    int month = 0;
    int day = 0;
    double fraction = 0;
    if (eraJd2cal(julianDayUT, 0, &year, &month, &day, &fraction) != 0) {
        return ln_get_dynamical_time_diff(julianDayUT);
    }
    double taiMinusUtc = 0;
    // Status 1 (a year beyond the table's assurance) still gives its last value, as wanted.
    if (eraDat(year, month, day, fraction, &taiMinusUtc) < 0) {
        return ln_get_dynamical_time_diff(julianDayUT);
    }
    return taiMinusUtc + ttMinusTai;
}

}  // namespace uf
