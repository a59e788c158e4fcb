#include "sky/lunar_wobble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sky/heliocentric.h"

namespace uf {
namespace {

TEST(LunarWobble, TakesTheMonthOutOfTheEarthsOrbit) {
    // The Earth's VSOP87 position less the wobble is the barycentre's: its second differences
    // over a day follow the Sun's pull alone, without the Moon's monthly term (4,670 km about a
    // 27.3-day circle, second differences of about 250 km a day squared).
    const double kilometresPerAu = 149597870.7;
    double withWobble = 0;
    double without = 0;
    for (int k = 0; k < 60; ++k) {
        const double jd = 2461000.5 + k * 0.5;
        Vec3 p[3];
        Vec3 b[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = heliocentricEquatorial(SolarSystemBody::earth, jd + i - 1);
            const Vec3 w = earthAboutBarycentre(jd + i - 1);
            b[i] = {p[i].x - w.x, p[i].y - w.y, p[i].z - w.z};
        }
        // The second difference less the Sun's pull, -p / r^3 in units of k^2 (AU, days).
        const double gauss2 = 0.01720209895 * 0.01720209895;
        auto residual = [&](const Vec3* v) {
            const double r = std::hypot(v[1].x, v[1].y, v[1].z);
            const double f = -gauss2 / (r * r * r);
            return std::hypot(v[0].x - 2 * v[1].x + v[2].x - f * v[1].x,
                              v[0].y - 2 * v[1].y + v[2].y - f * v[1].y,
                              v[0].z - 2 * v[1].z + v[2].z - f * v[1].z) *
                   kilometresPerAu;
        };
        withWobble = std::max(withWobble, residual(p));
        without = std::max(without, residual(b));
    }
    // Measured: 286 and 3.9 km a day squared.
    EXPECT_GT(withWobble, 200);
    EXPECT_LT(without, 10);
}

}  // namespace
}  // namespace uf
