/*
 * Splits the magnitude and then restores the sign, so -2.25 gives -0.25, not 0.75.
 */
#include "numbers/frac_part.h"

#include <cmath>

namespace uf {

double fracPart(double x) {
    if (x == 0)
        return 0;
    const double r = std::fabs(x) - std::floor(std::fabs(x));
    return x > 0 ? r : -r;
}

}  // namespace uf
