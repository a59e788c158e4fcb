#include "optics/visibility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/reference_data.h"

namespace uf {
namespace {

// The satellites at greatest elongation: magnitude and separation from the planet's magnitudes
// at 1 AU and orbit sizes (arc seconds at 1 AU) of the built-in table, at an opposition with the
// planet r AU from the Sun and delta AU from the Earth.
struct Elongation {
    double magnitude;
    double separation;
    double planetMagnitude;
};

Elongation atElongation(const ReferenceData& data, int i, double r, double delta) {
    const double modulus = 5 * std::log10(r * delta);
    return {data.satellites[i].magnitudeAtUnitDistance + modulus,
            data.satellites[i].orbitSize / delta, uranusMagnitudeAtUnitDistance + modulus};
}

enum Expect { notVisible, atLeastHard, notEasy, easyOnly };

bool meets(Visibility v, Expect e) {
    switch (e) {
        case notVisible:
            return v == Visibility::notVisible;
        case atLeastHard:
            return v != Visibility::notVisible;
        case notEasy:
            return v != Visibility::easy;
        case easyOnly:
            return v == Visibility::easy;
    }
    return false;
}

// The observers' reports the verdicts must meet, at greatest elongation on a dark sky with the
// default seeing, near the planet's perihelion and its aphelion.
TEST(Visibility, MeetsTheObserversReports) {
    const ReferenceData data = loadReferenceData();
    enum { ariel, umbriel, titania, oberon, miranda };
    struct Case {
        double apertureMm;
        int satellite;
        Expect expect;
    };
    const Case cases[] = {
        {150, ariel, notVisible},    {150, umbriel, notVisible}, {150, miranda, notVisible},
        {200, titania, atLeastHard}, {200, oberon, atLeastHard}, {300, ariel, atLeastHard},
        {300, umbriel, atLeastHard}, {500, ariel, atLeastHard},  {500, umbriel, atLeastHard},
        {500, titania, atLeastHard}, {500, oberon, atLeastHard}, {500, miranda, notEasy},
        {100, titania, notVisible},  {100, oberon, notVisible},
    };
    const double orbits[][2] = {{18.3, 17.3}, {20.1, 19.1}};
    for (const auto& [r, delta] : orbits) {
        for (const Case& c : cases) {
            const Elongation e = atElongation(data, c.satellite, r, delta);
            const Visibility v = satelliteVisibility(c.apertureMm, defaultSeeingArcsec, e.magnitude,
                                                     e.separation, e.planetMagnitude, 1.8);
            EXPECT_TRUE(meets(v, c.expect))
                << c.apertureMm << " mm, " << data.satellites[c.satellite].name << " (mag "
                << e.magnitude << " at " << e.separation << "\", r " << r
                << "): " << visibilityWord(v);
        }
    }
}

TEST(Visibility, MirandaWithinFiveSecondsNotBelowAMetre) {
    const ReferenceData data = loadReferenceData();
    for (const double delta : {17.3, 19.1}) {
        const Elongation e = atElongation(data, 4, delta + 1, delta);
        for (double aperture = 50; aperture < 1000; aperture += 10)
            for (double separation = 1.9; separation <= 5; separation += 0.25)
                EXPECT_EQ(satelliteVisibility(aperture, defaultSeeingArcsec, e.magnitude,
                                              separation, e.planetMagnitude, 1.8),
                          Visibility::notVisible)
                    << aperture << " mm at " << separation << "\"";
    }
}

TEST(Visibility, LimitsGrowWithApertureAndFallInTheGlare) {
    double last = -INFINITY;
    for (double aperture = 50; aperture <= 1000; aperture += 50) {
        const double limit = limitingMagnitude(aperture, defaultSeeingArcsec);
        EXPECT_GT(limit, last);
        last = limit;
        // The glare lowers it, less with distance from the planet, and not at all far out.
        EXPECT_LT(limitingMagnitudeNear(aperture, 2, 5.7, 10),
                  limitingMagnitudeNear(aperture, 2, 5.7, 20));
        EXPECT_NEAR(limitingMagnitudeNear(aperture, 2, 5.7, 600), limit, 1e-3);
        // Worse seeing spreads the glare further.
        EXPECT_LT(limitingMagnitudeNear(aperture, 4, 5.7, 15),
                  limitingMagnitudeNear(aperture, 2, 5.7, 15));
    }
    // Dawes: 4.56" for one inch.
    EXPECT_NEAR(dawesLimitArcsec(25.4), 4.56, 1e-12);
    EXPECT_NEAR(dawesLimitArcsec(203.2), 0.57, 1e-12);
}

TEST(Visibility, NothingOnTheDiscOrWithoutNumbers) {
    EXPECT_EQ(satelliteVisibility(1000, 2, 10, 1.5, 5.7, 1.8), Visibility::notVisible);
    EXPECT_EQ(satelliteVisibility(1000, 2, 10, NAN, 5.7, 1.8), Visibility::notVisible);
    EXPECT_EQ(satelliteVisibility(1000, 2, NAN, 40, 5.7, 1.8), Visibility::notVisible);
    EXPECT_EQ(satelliteVisibility(0, 2, 10, 40, 5.7, 1.8), Visibility::notVisible);
    EXPECT_EQ(satelliteVisibility(1000, 2, 10, 40, 5.7, 1.8), Visibility::easy);
    EXPECT_EQ(std::string(visibilityWord(Visibility::notVisible)), "not");
}

}  // namespace
}  // namespace uf
