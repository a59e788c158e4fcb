#pragma once
// The clock a chart that follows time reads, handed to it rather than read from a global: the
// system's clock in a window, a script's clock lines in a headless run.

namespace uf {

class WallClock {
  public:
    virtual ~WallClock() = default;
    // Returns the instant now: a Julian Day of Universal Time (UT1 taken as UTC).
    virtual double nowJulianDay() = 0;
};

}  // namespace uf
