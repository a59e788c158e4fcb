#include "platform/system_clock.h"

#include <chrono>

namespace uf {

namespace {
constexpr double julianDayOfUnixEpoch = 2440587.5;  // 1970 January 1, 0 h UT
constexpr double millisecondsPerDay = 86400000;
}  // namespace

double julianDayOfUnixMilliseconds(long long milliseconds) {
    // Whole days and the day's milliseconds apart, so that the fraction keeps its digits.
    long long days = milliseconds / 86400000;
    long long rest = milliseconds % 86400000;
    if (rest < 0) {
        rest += 86400000;
        days -= 1;
    }
    return (julianDayOfUnixEpoch + static_cast<double>(days)) +
           static_cast<double>(rest) / millisecondsPerDay;
}

double SystemClock::nowJulianDay() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return julianDayOfUnixMilliseconds(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace uf
