#pragma once
// The signed fractional part of a number, shared by the time of day and the angle reduction.

namespace uf {

// x minus x truncated toward zero; 0 for 0. The result keeps the sign of x.
double fracPart(double x);

}  // namespace uf
