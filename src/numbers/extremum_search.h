#pragma once
// Searches along one variable: the place where a continuous function changes sign, and the place
// of its greatest value. Used for the times of rising, setting, twilight and elongation.
#include <functional>

namespace uf {

// Given f on [a, b] whose values at a and b (fa, and f(b)) lie on opposite sides of zero or on it;
// returns a point within `tolerance` of where f changes sign, by halving the interval.
double signChangeBetween(const std::function<double(double)>& f, double a, double b, double fa,
                         double tolerance);

// Given f on [a, b]; returns the point of its greatest value there, within `tolerance`, by
// golden-section search (Kiefer 1953). When f has one maximum in [a, b] it is found; when f rises
// or falls throughout, the end where it is greatest is returned (to within the tolerance).
double goldenSectionMaximum(const std::function<double(double)>& f, double a, double b,
                            double tolerance);

}  // namespace uf
