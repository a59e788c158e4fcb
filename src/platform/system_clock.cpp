#include "platform/system_clock.h"

#include <chrono>

#include "time/julian_day.h"

namespace uf {

namespace {
constexpr double millisecondsPerDay = secondsPerDay * 1000;
}  // namespace

double julianDayOfUnixMilliseconds(long long milliseconds) {
    // Whole days and the day's milliseconds apart, so that the fraction keeps its digits.
    long long days = milliseconds / 86400000;
    long long rest = milliseconds % 86400000;
    if (rest < 0) {
        rest += 86400000;
        days -= 1;
    }
    return (unixEpochJulianDay + static_cast<double>(days)) +
           static_cast<double>(rest) / millisecondsPerDay;
}

double SystemClock::nowJulianDay() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return julianDayOfUnixMilliseconds(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace uf
