// Stars of a small catalogue placed on the chart: each lands where the tangent-plane projection
// about the planet's place puts it, to within one pixel, north up, south up, mirrored and zoomed;
// proper motion carries a star to the chart's instant.
#include "interactive/star_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "chart/chart_test_state.h"
#include "chart/star_marks.h"
#include "doubles/key_queue.h"
#include "ephemeris/star_file.h"
#include "platform/star_file_input.h"

namespace uf {
namespace {

constexpr double planetRa = 56.975;  // degrees
constexpr double planetDec = 19.76;
constexpr double planetDistance = 19.0;               // AU
constexpr double chartJulianDay = 2460999.5;          // 2025 November 20, 0h UT
constexpr double radPerDeg = std::numbers::pi / 180;  // the full pi: the sky, not the chart

// The planet record as the precise chart has it, with north toward the J2000.0 pole (at this
// instant the pole of date turns north by some 0.1 degree; the projection is the same).
PrecisePlanet planetRecord() {
    PrecisePlanet planet;
    planet.geometry.distance = planetDistance;
    planet.geometry.raDeg = planetRa;
    planet.geometry.decDeg = planetDec;
    const double a = planetRa * radPerDeg, d = planetDec * radPerDeg;
    planet.sky =
        skyBasisOf({std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)}, {0, 0, 1});
    return planet;
}

// The textbook gnomonic projection of (ra, dec) about the planet (arc seconds east and north).
void standardCoordinates(double raDeg, double decDeg, double& east, double& north) {
    const double a0 = planetRa * radPerDeg, d0 = planetDec * radPerDeg;
    const double a = raDeg * radPerDeg, d = decDeg * radPerDeg;
    const double cosc = std::sin(d0) * std::sin(d) + std::cos(d0) * std::cos(d) * std::cos(a - a0);
    east = std::cos(d) * std::sin(a - a0) / cosc * 648000 / std::numbers::pi;
    north = (std::cos(d0) * std::sin(d) - std::sin(d0) * std::cos(d) * std::cos(a - a0)) / cosc *
            648000 / std::numbers::pi;
}

TEST(StarField, FixtureStarsLandWhereTheTangentPlaneProjectionPutsThem) {
    std::vector<CatalogueStar> catalogue;
    std::string error;
    ASSERT_TRUE(
        readStarFile(std::string(URANUS_TEST_DATA_DIR) + "/stars/field.csv", catalogue, error))
        << error;
    ASSERT_EQ(catalogue.size(), 8u);
    const std::vector<StarDirection> directions = starDirections(catalogue);
    const double T = (chartJulianDay - 2451545) / 36525;
    const double years = 2000 + T * 100 - 2016.0;

    struct View {
        const char* name;
        std::int16_t southUp;
        std::int16_t mirrored;
        double zoom;
    };
    const View views[] = {{"north up", 0, 0, 1},  {"south up", 1, 0, 1},
                          {"mirrored", 0, 1, 1},  {"south up mirrored", 1, 1, 1},
                          {"zoomed in", 0, 0, 4}, {"zoomed out", 1, 0, 0.25}};
    for (const View& v : views) {
        test::ChartState state = test::chartState();
        ChartView& view = state.view;
        view.starsShown = true;
        view.southUp = v.southUp;
        view.mirrored = v.mirrored;
        view.scale = state.defaultScale * v.zoom;
        KeyQueue keys;
        Console console{keys};
        const ReferenceData data = loadReferenceData();
        for (ChartOffset& satellite : view.satellites)
            satellite = ChartOffset{1, 1000, 1000};
        placeStars(buildStarIndex(directions), planetRecord(), T, view);
        plotStarsAndSatellites(console, view, data);

        int drawn = 0;
        for (std::size_t i = 0; i < catalogue.size(); ++i) {
            const CatalogueStar& star = catalogue[i];
            // The place at the chart's instant: proper motion along the sky.
            const double dec = star.decDeg + star.pmDecMasPerYear * years / 3.6e6;
            const double ra =
                star.raDeg + star.pmRaMasPerYear * years / 3.6e6 / std::cos(dec * radPerDeg);
            double east = 0, north = 0;
            standardCoordinates(ra, dec, east, north);
            // Pixels per arc second: scale x distance. East is left when north is up and not
            // mirrored; south up turns both axes, the mirror turns the columns.
            const double perArcsec = view.scale * planetDistance;
            double across = -east * perArcsec, up = north * perArcsec;
            if (v.southUp == 1) {
                across = -across;
                up = -up;
            }
            if (v.mirrored == 1)
                across = -across;
            const double column = 416 + across, row = 240 - up;
            const double radii =
                std::hypot(across, up * 1.0235) / (view.scale * view.uranusSemiDiameter);
            const bool inBox = column > 192 && column < 638 && row > 81 && row < 399;
            // Find the star among those placed, by its magnitude (all differ).
            const StarPlot* plot = nullptr;
            for (const StarPlot& p : view.stars)
                if (p.magnitude == star.magnitude)
                    plot = &p;
            if (!inBox) {
                EXPECT_TRUE(plot == nullptr || !plot->drawn) << v.name << " star " << i + 1;
                continue;
            }
            ASSERT_NE(plot, nullptr) << v.name << " star " << i + 1;
            if (radii < 0.99) {
                EXPECT_FALSE(plot->drawn) << v.name << " star " << i + 1 << " is behind the disc";
                continue;
            }
            ASSERT_TRUE(plot->drawn) << v.name << " star " << i + 1;
            ++drawn;
            EXPECT_LE(std::fabs(plot->pixelX - column), 1) << v.name << " star " << i + 1;
            EXPECT_LE(std::fabs(plot->pixelY - row), 1) << v.name << " star " << i + 1;
            const EquatorialPlace place = equatorialPlaceOf(plot->direction);
            EXPECT_NEAR(place.raDeg, ra, 1e-8) << v.name << " star " << i + 1;
            EXPECT_NEAR(place.decDeg, dec, 1e-8) << v.name << " star " << i + 1;
            EXPECT_EQ(console.getPixel(plot->pixelX + 1, plot->pixelY), starColour);
        }
        EXPECT_GE(drawn, 1) << v.name;
    }
}

TEST(StarField, OnlyStarsNearTheFieldAndBrightEnoughArePlaced) {
    test::ChartState state = test::chartState();
    ChartView& view = state.view;
    view.starLimit = 12;
    std::vector<CatalogueStar> catalogue(4);
    catalogue[0] = {planetRa + 0.01, planetDec, 11.9, 0, 0, 2016};  // 34" east: in the box
    catalogue[1] = {planetRa + 0.01, planetDec, 12.1, 0, 0, 2016};  // too faint
    catalogue[2] = {planetRa + 1, planetDec, 5, 0, 0, 2016};        // a degree away
    catalogue[3] = {planetRa + 180, -planetDec, 5, 0, 0, 2016};     // the far side of the sky
    placeStars(buildStarIndex(starDirections(catalogue)), planetRecord(), 0.26, view);
    ASSERT_EQ(view.stars.size(), 1u);
    EXPECT_EQ(view.stars[0].magnitude, 11.9);
    // Zoomed far out, the degree-away star comes in; the far side of the sky never does.
    view.scale = state.defaultScale / 256;
    placeStars(buildStarIndex(starDirections(catalogue)), planetRecord(), 0.26, view);
    EXPECT_EQ(view.stars.size(), 2u);
    view.scale = 1e-9;
    placeStars(buildStarIndex(starDirections(catalogue)), planetRecord(), 0.26, view);
    EXPECT_EQ(view.stars.size(), 2u);
}

TEST(StarField, TheBuiltInStarsAreTychoTwoAlongThePlanetsPath) {
    const std::vector<CatalogueStar> stars = builtInStars();
    ASSERT_GT(stars.size(), 9000u);
    for (const CatalogueStar& star : stars) {
        ASSERT_GE(star.raDeg, 0);
        ASSERT_LT(star.raDeg, 360);
        ASSERT_LT(std::fabs(star.decDeg), 30);  // the planet stays within 25 degrees of the equator
        ASSERT_LT(star.magnitude, 15);
        ASSERT_EQ(star.epochYear, 1991.25);
    }
}

}  // namespace
}  // namespace uf

namespace uf {
namespace {

TEST(StarField, TheDepthOfTheStarsWithinADegreeOfThePlanet) {
    std::vector<CatalogueStar> catalogue(4);
    catalogue[0] = {planetRa + 0.01, planetDec, 11.9, 0, 0, 2016};  // 34" east
    catalogue[1] = {planetRa, planetDec - 0.9, 13.4, 0, 0, 2016};   // 0.9 degrees south
    catalogue[2] = {planetRa, planetDec + 1.1, 15, 0, 0, 2016};     // beyond a degree
    catalogue[3] = {planetRa + 0.5, planetDec, 18, 0, 0, 2016};     // beyond the limit
    const StarIndex index = buildStarIndex(starDirections(catalogue));
    EXPECT_EQ(faintestStarNear(index, planetRecord(), 0.26, 17), 13.4);
    EXPECT_EQ(faintestStarNear(index, planetRecord(), 0.26, 13), 11.9);
    EXPECT_EQ(faintestStarNear(index, planetRecord(), 0.26, 11), -INFINITY);
    // The built-in field: Tycho-2, to about magnitude 12.
    const StarIndex builtIn = buildStarIndex(starDirections(builtInStars()));
    const double depth = faintestStarNear(builtIn, planetRecord(), 0.26, 17);
    EXPECT_GT(depth, 11.5);
    EXPECT_LT(depth, 13.5);
}

}  // namespace
}  // namespace uf
