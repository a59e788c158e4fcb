#include "geometry/rotations.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/constants.h"
#include "geometry/angles.h"

namespace uf {
namespace {

void expectNear(const Vec3& a, const Vec3& b, double tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// M x M^T compared with the identity.
void expectOrthogonal(const Mat3& m) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += m.m[r][k] * m.m[c][k];
            EXPECT_NEAR(sum, r == c ? 1 : 0, 1e-15) << r << "," << c;
        }
    }
}

void expectIdentity(const Mat3& m) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(m.m[r][c], r == c ? 1 : 0) << r << "," << c;
}

TEST(Rotations, IdentityCases) {
    expectIdentity(orbitMatrix(0, 0, 0));
    expectIdentity(precessionMatrix(0));
}

TEST(Rotations, EveryMatrixIsOrthogonal) {
    expectOrthogonal(orbitMatrix(1.1, -2.3, 0.7));
    expectOrthogonal(orbitMatrix(5.9, 4.2, 3.0));
    expectOrthogonal(poleMatrix());
    expectOrthogonal(skyMatrix(4.5, -0.55));
    expectOrthogonal(skyMatrix(0.2, 1.2));
    expectOrthogonal(precessionMatrix(-0.5));
    expectOrthogonal(precessionMatrix(3));
}

TEST(Rotations, PoleMatrixCarriesThePoleToZ) {
    const Vec3 pole{std::cos(poleDec) * std::cos(poleRA), std::cos(poleDec) * std::sin(poleRA),
                    std::sin(poleDec)};
    // Up to the chart's pi/2 in the co-declination, 1.8e-9 short of a quarter turn.
    expectNear(mulMatVec(poleMatrix(), pole, false), {0, 0, 1}, 5e-9);
    // Celestial north in the planet frame; sin(pi/2 - dec) with the chart's pi.
    expectNear(mulMatVec(poleMatrix(), {0, 0, 1}, false),
               {-std::cos(poleDec), 0, std::sin(poleDec)}, 1e-8);
    EXPECT_EQ(poleMatrix().m[1][2], 0);
}

TEST(Rotations, SkyMatrixCarriesTheEarthToX) {
    for (const auto& [l, b] : {std::pair{4.52, -0.553}, std::pair{1.0, 0.9}, std::pair{6.0, 0.0}}) {
        const Vec3 earth{std::cos(b) * std::cos(l), std::cos(b) * std::sin(l), std::sin(b)};
        expectNear(mulMatVec(skyMatrix(l, b), earth, false), {1, 0, 0}, 1e-15);
    }
}

TEST(Rotations, PrecessionToEpoch1950) {
    // The IAU 1976 angles at T = -0.5: zeta = -1153.0358, z = -1152.8377 and theta = -1002.2569
    // arc seconds. Column 0 is the J2000 equinox direction on the equator of 1950, which the
    // published matrix between the two epochs gives as (0.9999257, -0.0111789, -0.0048590).
    const Mat3 p = precessionMatrix(-0.5);
    const double arcsec = degToRad / 3600;
    const double zeta = (2306.2181 * -0.5 + 0.30188 * 0.25 + 0.017998 * -0.125) * arcsec;
    const double z = (2306.2181 * -0.5 + 1.09468 * 0.25 + 0.018203 * -0.125) * arcsec;
    const double theta = (2004.3109 * -0.5 - 0.42665 * 0.25 - 0.041833 * -0.125) * arcsec;
    EXPECT_NEAR(zeta / arcsec, -1153.0358, 1e-4);
    EXPECT_NEAR(z / arcsec, -1152.8377, 1e-4);
    EXPECT_NEAR(theta / arcsec, -1002.2569, 1e-4);
    EXPECT_EQ(p.m[2][2], std::cos(theta));
    EXPECT_EQ(p.m[2][0], std::cos(zeta) * std::sin(theta));
    EXPECT_EQ(p.m[0][2], -std::sin(theta) * std::cos(z));
    EXPECT_NEAR(p.m[0][0], 0.9999257, 1e-7);
    EXPECT_NEAR(p.m[1][0], -0.0111789, 1e-7);
    EXPECT_NEAR(p.m[2][0], -0.0048590, 1e-7);
}

TEST(Rotations, EclipticToEquatorial) {
    const Vec3 pole = eclipticToEquatorial({0, 0, 1});
    EXPECT_EQ(pole.x, 0);
    // The chart's pi/2 is 1.8e-9 short of a quarter turn.
    EXPECT_NEAR(pole.y, -std::sin(obliquity), 5e-9);
    EXPECT_NEAR(pole.z, std::cos(obliquity), 5e-9);
    const Vec3 equinox = eclipticToEquatorial({1, 0, 0});
    EXPECT_EQ(equinox.x, 1);
    EXPECT_EQ(equinox.y, 0);
    EXPECT_EQ(equinox.z, 0);
    // Through the polar form: (0, 0, 1) has angle pi/2, turned by the obliquity.
    EXPECT_EQ(pole.y, std::cos(chartPi / 2 + obliquity));
}

TEST(Rotations, OrbitToVector) {
    const double w = 0.3, n = 1.2, i = 0.4;
    const Mat3 m = orbitMatrix(w, n, i);
    const Vec3 peri = orbitToVector(2, 0, 0, w, n, i);
    expectNear(peri, {2 * m.m[0][0], 2 * m.m[1][0], 2 * m.m[2][0]}, 1e-15);
    const Vec3 apo = orbitToVector(2, 0.25, chartPi, w, n, i);
    expectNear(apo, {-2.5 * m.m[0][0], -2.5 * m.m[1][0], -2.5 * m.m[2][0]}, 1e-8);
    // A quarter of the way round, the point lies along the second column at b = a sqrt(1 - e^2).
    const Vec3 quarter = orbitToVector(2, 0.6, chartPi / 2, 0, 0, 0);
    EXPECT_NEAR(quarter.x, -1.2, 1e-8);
    EXPECT_NEAR(quarter.y, 1.6, 1e-15);
    EXPECT_EQ(quarter.z, 0);
}

TEST(Rotations, OrbitMatrixColumns) {
    // Node 90 degrees, inclination 90 degrees: the pericentre (omega 0) lies on the node line
    // along y, and the orbit's pole along x.
    const Mat3 m = orbitMatrix(0, chartPi / 2, chartPi / 2);
    expectNear({m.m[0][0], m.m[1][0], m.m[2][0]}, {0, 1, 0}, 1e-8);
    expectNear({m.m[0][2], m.m[1][2], m.m[2][2]}, {1, 0, 0}, 1e-8);
    expectNear({m.m[0][1], m.m[1][1], m.m[2][1]}, {0, 0, 1}, 1e-8);
}

}  // namespace
}  // namespace uf
