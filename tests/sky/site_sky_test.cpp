// The sky above a site over a run of instants (the planet track and one apparent-place context
// per minute) against the direct evaluation at each instant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "sky/sun_and_site.h"

namespace uf {
namespace {

// The angle between two places above the horizon, arc seconds.
double separationArcsec(const HorizontalPlace& a, const HorizontalPlace& b) {
    const double r = std::numbers::pi / 180;
    const double c = std::sin(a.altitudeDeg * r) * std::sin(b.altitudeDeg * r) +
                     std::cos(a.altitudeDeg * r) * std::cos(b.altitudeDeg * r) *
                         std::cos((a.azimuthDeg - b.azimuthDeg) * r);
    const double s =
        std::hypot(std::cos(a.altitudeDeg * r) * std::sin((a.azimuthDeg - b.azimuthDeg) * r),
                   std::cos(b.altitudeDeg * r) * std::sin(a.altitudeDeg * r) -
                       std::sin(b.altitudeDeg * r) * std::cos(a.altitudeDeg * r) *
                           std::cos((a.azimuthDeg - b.azimuthDeg) * r));
    return std::atan2(s, c) / r * 3600;
}

TEST(SiteSky, PlacesWithinTheirBoundsOfTheDirectEvaluation) {
    // The place and the hour angle, arc seconds: the Sun within 0.07" (the Earth's track; 0.064"
    // found), Uranus within 0.01" (0.0026" found).
    // Nights of 1999-2050 at sites from the equator to the polar circle, each searched as the
    // night's searches do: a few hundred instants within two days, in no order, some within a
    // minute of each other.
    std::mt19937 random(27);
    std::uniform_real_distribution<double> day(2451179.5, 2469807.5);
    std::uniform_real_distribution<double> within(0, 2);
    std::uniform_real_distribution<double> latitude(-70, 70);
    std::uniform_real_distribution<double> longitude(-180, 180);
    double worstSun = 0;
    double worstUranus = 0;
    for (int night = 0; night < 12; ++night) {
        const Site site{latitude(random), longitude(random), 100};
        const double start = day(random);
        SiteSky sky(site);
        for (int k = 0; k < 40; ++k) {
            const double jd = start + within(random) + (k % 3 == 0 ? 0 : 20.0 / 86400);
            for (const SkyBody body : {SkyBody::sun, SkyBody::uranus}) {
                const double off =
                    separationArcsec(sky.place(body, jd), horizontalPlace(body, site, jd));
                const double hourAngleOff =
                    std::remainder(sky.hourAngleDeg(body, jd) - hourAngleDeg(body, site, jd), 360) *
                    3600;
                double& worst = body == SkyBody::sun ? worstSun : worstUranus;
                worst = std::max({worst, off, std::fabs(hourAngleOff)});
            }
        }
    }
    EXPECT_LE(worstSun, 0.07);
    EXPECT_LE(worstUranus, 0.01);
}

}  // namespace
}  // namespace uf
