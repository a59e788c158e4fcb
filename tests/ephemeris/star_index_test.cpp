// The star index: the ranges it gives for a place hold every star within the angle, across 0h of
// right ascension, near the poles and with proper motion carrying stars across band edges.
#include "ephemeris/star_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

namespace uf {
namespace {

constexpr double radPerDeg = std::numbers::pi / 180;

TEST(StarIndex, TheRangesHoldEveryStarWithinTheAngle) {
    // Stars over the whole sky, some with fast proper motions (up to 5"/yr), at two epochs.
    std::vector<CatalogueStar> catalogue;
    unsigned state = 7;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xFFFF) / 65536.0;
    };
    for (int k = 0; k < 20000; ++k) {
        CatalogueStar s;
        s.raDeg = 360 * next();
        s.decDeg = std::asin(2 * next() - 1) / radPerDeg;
        s.magnitude = 10;
        if (k % 10 == 0) {
            s.pmRaMasPerYear = 10000 * (next() - 0.5);
            s.pmDecMasPerYear = 10000 * (next() - 0.5);
        }
        s.epochYear = k % 3 == 0 ? 1991.25 : 2016.0;
        catalogue.push_back(s);
    }
    const StarIndex index = buildStarIndex(starDirections(catalogue));
    ASSERT_EQ(index.stars.size(), catalogue.size());
    struct Query {
        double ra, dec, radiusDeg, year;
    };
    const Query queries[] = {
        {0.01, 0, 0.5, 2025},    {359.95, 10, 1, 2030}, {180, 89.7, 0.5, 2016},
        {90, -89.95, 0.2, 2000}, {45, 20, 0.05, 2050},  {300, -15, 2, 1999},
        {12, 35, 29.9, 2020},    {200, 5, 45, 2020},    {0, 0, 0.001, 2100},
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    for (const Query& q : queries) {
        starRangesNear(index, q.ra, q.dec, q.radiusDeg * radPerDeg, q.year, ranges);
        std::set<std::uint32_t> given;
        for (const auto& [first, last] : ranges) {
            ASSERT_LE(first, last);
            ASSERT_LE(last, index.stars.size());
            for (std::uint32_t i = first; i < last; ++i)
                EXPECT_TRUE(given.insert(i).second) << "star " << i << " twice";
        }
        const Vec3 c{std::cos(q.dec * radPerDeg) * std::cos(q.ra * radPerDeg),
                     std::cos(q.dec * radPerDeg) * std::sin(q.ra * radPerDeg),
                     std::sin(q.dec * radPerDeg)};
        int inside = 0;
        for (std::uint32_t i = 0; i < index.stars.size(); ++i) {
            const Vec3 p = starDirectionAt(index.stars[i], q.year);
            const double n = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            const double cosine = (p.x * c.x + p.y * c.y + p.z * c.z) / n;
            if (cosine >= std::cos(q.radiusDeg * radPerDeg)) {
                ++inside;
                EXPECT_TRUE(given.count(i) == 1)
                    << "star " << i << " missed by the query at " << q.ra << ", " << q.dec;
            }
        }
        // The ranges are a small part of the table for small angles.
        if (q.radiusDeg < 3) {
            EXPECT_LT(given.size(), index.stars.size() / 20) << q.ra << ", " << q.dec;
        }
        EXPECT_GE(given.size(), static_cast<std::size_t>(inside));
    }
}

TEST(StarIndex, AFastStarOrAFarEpochWidensItsOwnBandAlone) {
    // 100,000 slow stars in a cone of 1 degree, and far from it a star of 10"/yr and one of the
    // epoch 20160 (a typo for 2016.0), which could have moved anywhere by now.
    std::vector<CatalogueStar> catalogue;
    unsigned state = 11;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xFFFF) / 65536.0;
    };
    for (int k = 0; k < 100000; ++k)
        catalogue.push_back({.raDeg = 30 + 2 * next() - 1,
                             .decDeg = 12 + 2 * next() - 1,
                             .magnitude = 15,
                             .pmRaMasPerYear = 20 * (next() - 0.5),
                             .pmDecMasPerYear = 20 * (next() - 0.5)});
    catalogue.push_back({.raDeg = 200, .decDeg = 12.2, .magnitude = 9, .pmRaMasPerYear = 10000});
    catalogue.push_back({.raDeg = 100, .decDeg = -40, .magnitude = 9, .epochYear = 20160});
    const StarIndex index = buildStarIndex(starDirections(catalogue));
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    starRangesNear(index, 30, 12, 0.05 * radPerDeg, 2026, ranges);
    std::size_t given = 0;
    for (const auto& [first, last] : ranges)
        given += last - first;
    // A cap of 0.05 degrees holds about 0.2 % of the cone's stars; the two far stars add their
    // bands' few.
    EXPECT_LT(given, catalogue.size() / 100);
    EXPECT_GT(given, 0u);
}

}  // namespace
}  // namespace uf
