#pragma once
// The running sum of the chart's counted loops (value = value + step, repeated), carried forward
// over many additions at once with exactly the values the repeated additions would give.

namespace uf {

// Given a finite value, a step > 0 and a limit (any double), returns the last value of the
// sequence value, value + step, (value + step) + step, ... that is at most `limit`, each term
// being the rounded double sum of the one before and the step. Stops early at a value where the
// sum no longer grows (value + step == value). Returns `value` itself when the next term already
// exceeds the limit. The cost grows with the number of binades the sum passes, not with the
// number of additions.
double advanceRunningSum(double value, double step, double limit);

}  // namespace uf
