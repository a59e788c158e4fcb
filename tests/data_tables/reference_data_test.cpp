/*
 * Compares chosen entries of the loaded tables with literal values, by exact equality on doubles
 * instead of a tolerance, so a slightly altered number in a checked entry fails. Each
 * ReferenceData test calls loadReferenceData for itself, so the tests share no state and need no
 * order. The last test checks named constants and loads nothing.
 */
#include "data/reference_data.h"

#include <gtest/gtest.h>

#include "data/constants.h"
#include "ephemeris/satellite_theory.h"
#include "geometry/angles.h"

namespace uf {
namespace {

TEST(ReferenceData, PlanetElementsAtTheirPlaces) {
    const ReferenceData data = loadReferenceData();
    // The first index of coeff is the orbital element, the second the power of T in centuries.
    // Earth's longitude rate of 35999.37 degrees is thus about 100 turns a century.
    EXPECT_EQ(data.planets[0].coeff[0][0], 1.000001018);
    EXPECT_EQ(data.planets[0].coeff[1][3], 0.00000000004);
    EXPECT_EQ(data.planets[0].coeff[2][1], 35999.3728519);
    EXPECT_EQ(data.planets[0].coeff[5][3], 0.000000478);
    EXPECT_EQ(data.planets[1].coeff[0][1], -3.72e-08);
    EXPECT_EQ(data.planets[1].coeff[2][1], 428.4669983);
    EXPECT_EQ(data.planets[1].coeff[5][0], 173.005159);
    EXPECT_EQ(data.planets[1].coeff[5][3], 0.000000413);
}

TEST(ReferenceData, SatelliteConstants) {
    const ReferenceData data = loadReferenceData();
    // Names are padded with spaces to nine characters. Miranda comes last, so index 4 below is
    // hers. Both lists hold five entries, which satelliteCount must not exceed.
    const char* names[] = {"Ariel    ", "Umbriel  ", "Titania  ", "Oberon   ", "Miranda  "};
    const int colours[] = {9, 2, 4, 15, 14};
    for (int i = 0; i < satelliteCount; ++i) {
        EXPECT_EQ(data.satellites[i].name, names[i]);
        EXPECT_EQ(data.satellites[i].name.size(), 9u);
        EXPECT_EQ(data.satellites[i].colour, colours[i]);
    }
    EXPECT_EQ(data.satellites[1].magnitudeAtUnitDistance, 2.1);
    EXPECT_EQ(data.satellites[4].orbitSize, 179.1);
    // Oberon's epoch longitude is the published value of the theory.
    EXPECT_EQ(data.satellites[3].meanLongitudeAtEpoch, -0.91559180);
    EXPECT_EQ(data.satellites[3].meanMotion, 0.46669212);
    EXPECT_EQ(data.satellites[4].meanLongitudeAtEpoch, -0.23805158);
}

TEST(ReferenceData, SeriesTermsKeepTheirDistinctValues) {
    const ReferenceData data = loadReferenceData();
    EXPECT_EQ(data.satellites[0].longitudeTerms[0].amplitude, -1.86050e-03);
    EXPECT_EQ(data.satellites[2].longitudeTerms[2].radiansPerDay, 0.006917064);
    EXPECT_EQ(data.satellites[3].longitudeTerms[2].radiansPerDay, 0.00697064);
    EXPECT_EQ(data.satellites[4].longitudeTerms[2].phase, 3.97);
    EXPECT_EQ(data.satellites[3].eccentricityTerms[1].cyclesPerDay, 2.936068e-06);
    // Nearly equal rates stay separate per satellite: 2.9363067e-06 here and 2.9363068e-06 on the
    // next line differ by 1e-13.
    EXPECT_EQ(data.satellites[0].eccentricityTerms[3].cyclesPerDay, 2.9363067e-06);
    EXPECT_EQ(data.satellites[1].eccentricityTerms[3].cyclesPerDay, 2.9363068e-06);
    EXPECT_EQ(data.satellites[2].eccentricityTerms[1].cyclesPerDay, 2.9363068e-06);
    EXPECT_EQ(data.satellites[4].eccentricityTerms[3].cyclesPerDay, 4.728239e-05);
    EXPECT_EQ(data.satellites[4].eccentricityTerms[4].cyclesPerDay, 2.1791315e-05);
    EXPECT_EQ(data.satellites[3].eccentricityTerms[4].phase, 0.05);
    EXPECT_EQ(data.satellites[0].inclinationTerms[0].phase, 0.40);
    EXPECT_EQ(data.satellites[4].inclinationTerms[0].amplitude, 0.03787171);
    EXPECT_EQ(data.satellites[4].inclinationTerms[1].amplitude, 0);
    EXPECT_EQ(data.satellites[4].inclinationTerms[1].cyclesPerDay, 0);
    EXPECT_EQ(data.satellites[4].inclinationTerms[1].phase, 0);
}

TEST(ReferenceData, GridAndEyepieces) {
    const ReferenceData data = loadReferenceData();
    // Nine columns from 216 to 616, and below them seven rows from 90 to 390.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(data.gridX[i], 216 + 50 * i);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(data.gridY[i], 90 + 50 * i);
    // An index, not a count: entry 19 is read below.
    EXPECT_EQ(data.lastEyepiece, 19);
    EXPECT_EQ(data.eyepieces[0].name, "Ortho 4mm");
    EXPECT_EQ(data.eyepieces[9].name, "Plossl,7.4mm");
    EXPECT_EQ(data.eyepieces[14].name, "Plossl 26mm");
    EXPECT_EQ(data.eyepieces[14].apparentField, 50);
    EXPECT_EQ(data.eyepieces[14].focalLength, 26);
    EXPECT_EQ(data.eyepieces[18].apparentField, 35);
    EXPECT_EQ(data.eyepieces[19].name, "Objective FL");
    EXPECT_EQ(data.eyepieces[19].focalLength, 49.5);
}

TEST(Constants, SinglePrecisionValuesWidenedExactly) {
    // A float 0.18 widens to this value; a constant held as the double 0.18 would fail.
    EXPECT_EQ(defaultScale, 0.18000000715255737);
    EXPECT_EQ(planetRecomputeThreshold, 0.0024999999441206455);
    EXPECT_EQ(theoryPoleRADeg, 256.606689453125);
    EXPECT_EQ(theoryPoleDecDeg, -15.03219985961914);
    // The brackets matter: multiplying by pi before dividing by 180 could round differently in the
    // last bit and break the exact match.
    EXPECT_EQ(theoryPoleRA, 256.606689453125 * (3.14159265 / 180));
    EXPECT_EQ(theoryPoleDec, -15.03219985961914 * (3.14159265 / 180));
    EXPECT_EQ(twoPi, 6.2831853);
}

}  // namespace
}  // namespace uf
