#pragma once
// The system's clock.
#include "console/wall_clock.h"

namespace uf {

class SystemClock : public WallClock {
  public:
    // The system's clock to the millisecond (UTC; leap seconds as the system counts them).
    double nowJulianDay() override;
};

// Given milliseconds since 1970-01-01 0 h UTC; returns the Julian Day (UT).
double julianDayOfUnixMilliseconds(long long milliseconds);

}  // namespace uf
