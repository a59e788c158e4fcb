#include "sky/delta_t.h"

#include <gtest/gtest.h>

#include "sky/planet_place.h"

namespace uf {
namespace {

TEST(PlanetPlace, TerrestrialTimeFromTheLeapSeconds) {
    const struct {
        double julianDayUT;
        double seconds;
    } cases[] = {
        {2451544.5, 64.184},  // 2000 January 1: TAI - UTC 32 s
        {2457754.4, 68.184},  // 2016 December 31, before the last leap second
        {2457754.5, 69.184},  // 2017 January 1, after it
        {2466154.5, 69.184},  // 2040: the table's last value holds
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ttMinusUtSeconds(c.julianDayUT), c.seconds, 1e-9) << c.julianDayUT;
    // Before 1960, libnova's historical table: about 29 s in 1950, about -3 s in 1900.
    EXPECT_NEAR(ttMinusUtSeconds(2433282.5), 29.5, 1);
    EXPECT_NEAR(ttMinusUtSeconds(2415020.5), -2, 2);
    // The instant of the record is TT.
    EXPECT_NEAR((julianDayTTOf(0) - 2451545) * 86400, 64.184, 1e-4);
}

}  // namespace
}  // namespace uf
