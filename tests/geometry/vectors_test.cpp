#include "geometry/vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/constants.h"
#include "geometry/angles.h"

namespace uf {
namespace {

TEST(MulMatVec, IdentityAndTranspose) {
    Mat3 identity;
    for (int k = 0; k < 3; ++k)
        identity.m[k][k] = 1;
    const Vec3 v{1.5, -2.25, 3.125};
    for (bool transpose : {false, true}) {
        const Vec3 r = mulMatVec(identity, v, transpose);
        EXPECT_EQ(r.x, v.x);
        EXPECT_EQ(r.y, v.y);
        EXPECT_EQ(r.z, v.z);
    }
    Mat3 m;
    const double rows[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[r][c] = rows[r][c];
    const Vec3 plain = mulMatVec(m, {1, 10, 100}, false);
    EXPECT_EQ(plain.x, 321);
    EXPECT_EQ(plain.y, 654);
    EXPECT_EQ(plain.z, 1087);
    const Vec3 transposed = mulMatVec(m, {1, 10, 100}, true);
    EXPECT_EQ(transposed.x, 741);
    EXPECT_EQ(transposed.y, 852);
    EXPECT_EQ(transposed.z, 1063);
}

TEST(MulMatVec, SumsInColumnOrderFromZero) {
    // (1e17 + 1) - 1e17 is 0 in doubles, while (1e17 - 1e17) + 1 would be 1: the
    // products are added left to right.
    Mat3 m;
    m.m[0][0] = 1e17;
    m.m[0][1] = 1;
    m.m[0][2] = -1e17;
    EXPECT_EQ(mulMatVec(m, {1, 1, 1}, false).x, 0);
    EXPECT_EQ(mulMatVec(m, {1, 1, 1}, true).z, -1e17);
}

TEST(ToPolar, AxesQuadrantsAndOrigin) {
    struct Case {
        double x, y, radius, angle;
    };
    const Case cases[] = {
        {0, 0, 0, 0},           {-0.0, 0.0, 0, 0},
        {-2, 0, 2, chartPi},    {0, -3, 3, -chartPi / 2 + twoPi},
        {0, 5, 5, chartPi / 2}, {4, 0, 4, 0},
        {4, -0.0, 4, 0},
    };
    for (const Case& c : cases) {
        const Polar p = toPolar(c.x, c.y);
        EXPECT_EQ(p.radius, c.radius) << c.x << "," << c.y;
        EXPECT_EQ(p.angle, c.angle) << c.x << "," << c.y;
    }
    // Off the axes the angle is the arctangent moved into its quadrant with the chart's pi.
    EXPECT_EQ(toPolar(1, 1).angle, std::atan(1.0));
    EXPECT_EQ(toPolar(-1, -1).angle, std::atan(1.0) + chartPi);
    EXPECT_EQ(toPolar(1, -1).angle, std::atan(-1.0) + twoPi);
    EXPECT_EQ(toPolar(-1, 1).angle, std::atan(-1.0) + chartPi);
    EXPECT_NEAR(toPolar(1, -1).angle, 7 * chartPi / 4, 1e-8);  // 2 pi is the chart's, 7e-9 short
    EXPECT_EQ(toPolar(1, -1).radius, std::sqrt(2.0));
}

TEST(ToPolar, AngleAlwaysInOneTurn) {
    for (int k = 0; k < 3600; ++k) {
        const double a = k * 0.1 * degToRad;
        const Polar p = toPolar(std::cos(a) * 7, std::sin(a) * 7);
        EXPECT_GE(p.angle, 0);
        EXPECT_LT(p.angle, twoPi);
        EXPECT_NEAR(p.radius, 7, 1e-14);
    }
}

TEST(RotatePair, ZeroAndQuarterTurn) {
    // In the fourth quadrant the angle carries the chart's 2 pi, which is 7e-9 short of a
    // turn: the pair comes back turned by that much.
    const Pair same = rotatePair(3, -4, 0);
    EXPECT_NEAR(same.x, 3, 5e-8);
    EXPECT_NEAR(same.y, -4, 5e-8);
    const Pair firstQuadrant = rotatePair(3, 4, 0);
    EXPECT_NEAR(firstQuadrant.x, 3, 1e-15);
    EXPECT_NEAR(firstQuadrant.y, 4, 1e-15);
    const Pair quarter = rotatePair(1, 0, chartPi / 2);
    EXPECT_NEAR(quarter.x, 0, 1e-8);  // pi is 3.14159265, so cos(pi/2) is about 1.8e-9
    EXPECT_EQ(quarter.y, std::sin(chartPi / 2));
    const Pair fromPolarPair = fromPolar(2, chartPi);
    EXPECT_EQ(fromPolarPair.x, 2 * std::cos(chartPi));
    EXPECT_EQ(fromPolarPair.y, 2 * std::sin(chartPi));
}

TEST(WrapTwoPi, ReducesToOneTurn) {
    EXPECT_NEAR(wrapTwoPi(-chartPi / 2), 3 * chartPi / 2, 1e-15);
    EXPECT_EQ(wrapTwoPi(twoPi), 0);
    EXPECT_NEAR(wrapTwoPi(7.5 * chartPi), 1.5 * chartPi, 1e-14);
    EXPECT_EQ(wrapTwoPi(0), 0);
    EXPECT_EQ(wrapTwoPi(1), 1);
    EXPECT_NEAR(wrapTwoPi(-100 * twoPi - 1), twoPi - 1, 1e-12);
    // The turn is the chart's 2 pi, not the full-precision one.
    EXPECT_EQ(wrapTwoPi(3 * twoPi), 0);
}

TEST(SolveKepler, ZeroEccentricityReturnsMeanAnomaly) {
    EXPECT_EQ(solveKepler(1.25, 0), 1.25);
    EXPECT_EQ(solveKepler(-5.5, 0), -5.5);
}

// Applies n Newton corrections from E = M.
double corrected(double m, double e, int n) {
    double anomaly = m;
    for (int k = 0; k < n; ++k) {
        anomaly = anomaly + (m - anomaly + e * std::sin(anomaly)) / (1 - e * std::cos(anomaly));
    }
    return anomaly;
}

TEST(SolveKepler, DropsTheCorrectionBelowTolerance) {
    struct Case {
        double m, e;
        int corrections;
    };
    for (const Case c : {Case{1, 0.1, 3}, Case{1, 0.5, 4}}) {
        const double anomaly = solveKepler(c.m, c.e);
        EXPECT_EQ(anomaly, corrected(c.m, c.e, c.corrections)) << c.e;
        EXPECT_NE(anomaly, corrected(c.m, c.e, c.corrections - 1)) << c.e;
        EXPECT_NEAR(anomaly - c.e * std::sin(anomaly), c.m, 1e-9) << c.e;
    }
}

TEST(SolveKepler, NegativeAndLargeMeanAnomalies) {
    for (double m : {-6.0, -3.0, -0.5, 0.0, 2.5, 6.2}) {
        const double anomaly = solveKepler(m, 0.0462959);
        EXPECT_NEAR(anomaly - 0.0462959 * std::sin(anomaly), m, 1e-9) << m;
    }
}

TEST(ArcSin, FormulaInsideAndClampOutside) {
    EXPECT_EQ(arcSin(0), 0);
    EXPECT_EQ(arcSin(0.5), std::atan(0.5 / std::sqrt(1 - 0.25)));
    EXPECT_NEAR(arcSin(0.5), std::asin(0.5), 1e-15);
    EXPECT_NEAR(arcSin(-0.9999999999), -std::asin(0.9999999999), 1e-9);
    // Where the formula has no value the result is the chart's +-pi/2, never NaN.
    EXPECT_EQ(arcSin(1), chartPi / 2);
    EXPECT_EQ(arcSin(-1), -chartPi / 2);
    EXPECT_EQ(arcSin(1.5), chartPi / 2);
    EXPECT_EQ(arcSin(-7), -chartPi / 2);
    EXPECT_EQ(arcSin(std::numeric_limits<double>::infinity()), chartPi / 2);
    const double belowOne = std::nextafter(1.0, 0.0);
    EXPECT_FALSE(std::isnan(arcSin(belowOne)));
    EXPECT_LT(arcSin(belowOne), std::atan(std::numeric_limits<double>::infinity()));
}

}  // namespace
}  // namespace uf
