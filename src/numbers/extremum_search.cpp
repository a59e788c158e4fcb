/*
 * Shrinks an interval until it is no longer than the tolerance, then returns its midpoint. One
 * search keeps the half where the sign of f changes, the other drops the end beyond the lower of
 * two inner values. The tolerance has to exceed the spacing of doubles near the result for the
 * loops to end.
 */
#include "numbers/extremum_search.h"

#include <cmath>

namespace uf {

double signChangeBetween(const std::function<double(double)>& f, double a, double b, double fa,
                         double tolerance) {
    const bool negativeAtA = fa < 0;
    while (std::fabs(b - a) > tolerance) {
        const double middle = a + (b - a) / 2;
        const double value = f(middle);
        // Zero counts as not negative, the same way as for fa, so the two tests stay consistent.
        if ((value < 0) == negativeAtA) {
            a = middle;
        } else {
            b = middle;
        }
    }
    return a + (b - a) / 2;
}

double goldenSectionMaximum(const std::function<double(double)>& f, double a, double b,
                            double tolerance) {
    const double ratio = (std::sqrt(5.0) - 1) / 2;  // 0.618..., the golden section
    double c = b - ratio * (b - a);
    double d = a + ratio * (b - a);
    double fc = f(c);
    double fd = f(d);
    while (std::fabs(b - a) > tolerance) {
        // The ratio r satisfies r * r = 1 - r, so one inner point is reused and each step calls f
        // once: on [0, 1] with b moved to 0.618, the new d is 0.382, the old c.
        if (fc > fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = f(d);
        }
    }
    return a + (b - a) / 2;
}

}  // namespace uf
