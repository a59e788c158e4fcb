#pragma once
// The left-right mirror of the chart, as a telescope with a star diagonal shows it.

namespace uf {

// A pixel column (before rounding) reflected about the planet's centre column. With the centre
// on a whole pixel the reflection is exact, so the rounded pixels are reflected too (ties go to
// the even neighbour on both sides).
inline double mirroredColumn(double column, double centreX) {
    return 2 * centreX - column;
}

}  // namespace uf
