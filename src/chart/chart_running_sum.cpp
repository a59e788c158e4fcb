#include "chart/chart_running_sum.h"

#include <algorithm>
#include <cmath>

namespace uf {
namespace {

// Below this magnitude the sum is carried one addition at a time; above it every double is
// normal, and the doubles of the binade [2^e, 2^(e+1)) are the multiples of 2^(e-52).
constexpr double smallestCarried = 0x1p-1000;

// The binade's grid spacing of a finite, normal, non-zero x.
double gridOf(double x) {
    return std::ldexp(1.0, std::ilogb(x) - 52);
}

bool sameBinade(double a, double b) {
    return std::signbit(a) == std::signbit(b) && std::ilogb(a) == std::ilogb(b);
}

// True when |x| lies in its binade at least one grid spacing away from both of its ends. A sum
// that rounds to such an x was rounded on the binade's uniform grid and on nothing finer.
bool inInterior(double x) {
    const double m = std::fabs(x);
    if (!(m >= smallestCarried) || !std::isfinite(m))
        return false;
    const int e = std::ilogb(m);
    const double grid = std::ldexp(1.0, e - 52);
    return m >= std::ldexp(1.0, e) + grid && m <= std::ldexp(1.0, e + 1) - grid;
}

}  // namespace

// Within one binade the doubles are the multiples of one grid spacing g, and x + step rounds to
// x + (step rounded to a multiple of g), except when step is an odd multiple of g / 2: then the
// tie goes to the even multiple, and from the second addition on every addition adds the same
// even choice. So once two consecutive increments inside the binade agree, every further
// addition that stays inside it adds that same increment r, and n additions give x + n r
// exactly (n r and x + n r are multiples of g below the binade's top, hence exact doubles).
double advanceRunningSum(double value, double step, double limit) {
    double v = value;
    double before = std::nan("");  // the two terms before v, when they are known
    double previous = std::nan("");
    for (;;) {
        const double next = v + step;
        if (!(next <= limit) || next == v)
            return v;
        before = previous;
        previous = v;
        v = next;
        if (std::isnan(before) || !sameBinade(before, previous) || !sameBinade(previous, v) ||
            !inInterior(previous) || !inInterior(v) || previous - before != v - previous)
            continue;
        // Steady: carry the sum to the last term that is at most the limit and stays inside the
        // binade's interior.
        const double r = v - previous;
        const double m = std::fabs(v);
        const int e = std::ilogb(m);
        const double grid = gridOf(m);
        const double bound = v > 0 ? std::ldexp(1.0, e + 1) - grid : -(std::ldexp(1.0, e) + grid);
        const double last = std::min(limit, bound);
        if (!(v < last))
            continue;
        double n = std::min(std::floor((last - v) / r), 0x1p53);
        const auto term = [&](double k) { return v + k * r; };
        while (n > 0 && term(n) > last)
            n -= 1;
        while (term(n + 1) <= last)
            n += 1;
        v = term(n);
        previous = v - r;
        before = previous - r;
    }
}

}  // namespace uf
