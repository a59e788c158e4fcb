// The parallactic angle of the chart turned to the zenith, against the angle of PyEphem's hour
// angle and declination (tests/data/parallactic-pyephem.csv, made by
// tools/make_parallactic_fixture.py): within 0.05 degrees at 20 sites and instants, near the
// meridian and the zenith among them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "sky/sun_and_site.h"
#include "test_csv.h"

namespace uf {
namespace {

TEST(ParallacticAngle, AgreesWithPyEphemAtTwentySitesAndInstants) {
    const auto lines = test::csvDataLines("parallactic-pyephem.csv");
    ASSERT_EQ(lines.size(), 20u);
    double worst = 0;
    for (const std::string& line : lines) {
        double jd = 0, ra = 0, dec = 0, alt = 0, ha = 0, pa = 0;
        Site site;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf,", &jd,
                              &site.latitudeDeg, &site.longitudeDeg, &site.heightM, &ra, &dec, &alt,
                              &ha, &pa),
                  9)
            << line;
        const double ours = parallacticAngleDeg(ra, dec, site, jd);
        const double difference = std::remainder(ours - pa, 360.0);
        EXPECT_LT(std::fabs(difference), 0.05) << line << " ours " << ours;
        worst = std::max(worst, std::fabs(difference));
        // Negative before the meridian, positive after.
        EXPECT_EQ(ours < 0, ha < 0) << line;
    }
    RecordProperty("worst_deg", std::to_string(worst));
    std::printf("parallactic angle: worst difference from PyEphem %.4f deg\n", worst);
}

}  // namespace
}  // namespace uf
