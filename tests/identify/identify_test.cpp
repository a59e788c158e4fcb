// The identification of satellites among sources: the similarity fit finds the map that made a
// pattern and refuses where chance could have made it; the pixel path matches nearest sources.
#include "identify/identify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace uf {
namespace {

// Five satellites spread as they are around Uranus (arc seconds), magnitudes 14 to 16.
const std::vector<PredictedBody> bodies = {{-8.1, 3.0, 16.3},
                                           {12.4, -6.2, 14.2},
                                           {-17.0, -9.5, 14.9},
                                           {25.1, 19.8, 13.9},
                                           {-30.2, 31.0, 14.1}};

// The sources a map makes of the bodies (fluxes from their magnitudes) and `stars` random ones
// (fainter), the planet at (300, 200) of a 640 x 480 image.
std::vector<SourcePoint> photographed(const PixelSkyMap& map, int stars, unsigned seed,
                                      std::vector<int> shown = {0, 1, 2, 3, 4}) {
    std::vector<SourcePoint> sources;
    for (int k : shown) {
        double x = 0, y = 0;
        pixelOfSkyOffset(map, bodies[k].east, bodies[k].north, x, y);
        const double flux = 1e5 * std::pow(10, -0.4 * (bodies[k].magnitude - 14));
        sources.push_back({x + 0.1, y - 0.1, flux, 50, true});
    }
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> across(0, 640), down(0, 480), faint(2e3, 2e4);
    for (int i = 0; i < stars; ++i)
        sources.push_back({across(random), down(random), faint(random), 10, true});
    std::sort(sources.begin(), sources.end(),
              [](const SourcePoint& a, const SourcePoint& b) { return a.flux > b.flux; });
    return sources;
}

const ImageExtent extent{640, 480, 300, 200, 4};

TEST(Identify, SimilarityFindsScaleRotationAndMirrorAndNamesEverySatellite) {
    for (bool mirrored : {false, true})
        for (double angle : {0.0, 1.0, 2.5, 4.0}) {
            SCOPED_TRACE(std::to_string(angle) + (mirrored ? " mirrored" : ""));
            const double scale = 0.6;
            const PixelSkyMap map{300, 200, scale * std::cos(angle), scale * std::sin(angle),
                                  mirrored};
            const std::vector<SourcePoint> sources = photographed(map, 30, 7);
            for (double hint : {0.0, 0.61}) {
                const Identification found =
                    identifyBySimilarity(sources, bodies, extent, ScaleHint{hint, 0.05});
                ASSERT_TRUE(found.identified) << found.reason;
                EXPECT_EQ(found.map.mirrored, mirrored);
                EXPECT_NEAR(mapScale(found.map), scale, 0.003);
                int named = 0;
                for (std::size_t j = 0; j < sources.size(); ++j) {
                    const int k = found.bodyOfSource[j];
                    if (k < 0)
                        continue;
                    ++named;
                    double x = 0, y = 0;
                    pixelOfSkyOffset(map, bodies[k].east, bodies[k].north, x, y);
                    EXPECT_LT(std::hypot(sources[j].x - x, sources[j].y - y), 0.5);
                }
                EXPECT_EQ(named, 5);
            }
        }
}

TEST(Identify, SimilarityRefusesOneSatelliteChanceAndAWrongScale) {
    const PixelSkyMap map{300, 200, 0.5, 0.2, false};
    // One satellite only: a fit of scale and rotation always places it.
    Identification one =
        identifyBySimilarity(photographed(map, 30, 3, {3}), bodies, extent, ScaleHint{});
    EXPECT_FALSE(one.identified);
    EXPECT_FALSE(one.reason.empty());
    // No satellite, many stars: whatever fits is chance.
    for (unsigned seed = 1; seed <= 10; ++seed) {
        Identification none =
            identifyBySimilarity(photographed(map, 120, seed, {}), bodies, extent, ScaleHint{});
        EXPECT_FALSE(none.identified) << seed << ": " << none.reason;
    }
    // A known scale 30 % off finds nothing.
    Identification wrong =
        identifyBySimilarity(photographed(map, 30, 3), bodies, extent, ScaleHint{0.7, 0.05});
    EXPECT_FALSE(wrong.identified) << wrong.reason;
}

TEST(Identify, SatellitesInALineAreRefusedForTheirMirror) {
    // Every satellite on one line through the planet: mirrored or not, the same fit.
    const std::vector<PredictedBody> line = {
        {-5, 5, 16}, {8, -8, 14.2}, {-12, 12, 14.9}, {20, -20, 13.9}, {-28, 28, 14.1}};
    const PixelSkyMap map{300, 200, 0.5, 0.0, false};
    std::vector<SourcePoint> sources;
    for (const PredictedBody& b : line) {
        double x = 0, y = 0;
        pixelOfSkyOffset(map, b.east, b.north, x, y);
        sources.push_back({x, y, 1e5 * std::pow(10, -0.4 * (b.magnitude - 14)), 50, true});
    }
    const Identification found = identifyBySimilarity(sources, line, extent, ScaleHint{});
    EXPECT_FALSE(found.identified);
}

TEST(Identify, ThreeSatellitesNearlyInALineAreRefusedUnlessAHintDecides) {
    // Three satellites within a degree of one line through the planet (an equinox): the mirrored
    // fit, turned about that line, places them as well as the direct one.
    const std::vector<PredictedBody> nearLine = {
        {-4.0, 1.1, 16.3}, {12.0, -3.1, 14.2}, {-20.0, 5.5, 14.9}, {250, 250, 25}, {-260, 240, 25}};
    const PixelSkyMap map{300, 200, 0.3, 0.5, false};
    std::vector<SourcePoint> sources;
    for (int k = 0; k < 3; ++k) {
        double x = 0, y = 0;
        pixelOfSkyOffset(map, nearLine[k].east, nearLine[k].north, x, y);
        sources.push_back(
            {x, y, 1e5 * std::pow(10, -0.4 * (nearLine[k].magnitude - 14)), 50, true});
    }
    const Identification alone = identifyBySimilarity(sources, nearLine, extent, ScaleHint{});
    EXPECT_FALSE(alone.identified);
    EXPECT_NE(alone.reason.find("mirror"), std::string::npos) << alone.reason;
    // The mirror given: the fit it allows is the photograph's.
    OrientationHint mirror;
    mirror.mirrored = shownMirrored(map, true);
    const Identification told =
        identifyBySimilarity(sources, nearLine, extent, ScaleHint{}, mirror);
    ASSERT_TRUE(told.identified) << told.reason;
    EXPECT_EQ(told.map.mirrored, map.mirrored);
    EXPECT_NEAR(upPositionAngleDeg(told.map, true), upPositionAngleDeg(map, true), 0.5);
    // The rotation given within 5 degrees decides as well; 40 degrees off, nothing fits.
    OrientationHint up;
    up.upDeg = upPositionAngleDeg(map, true) + 3;
    const Identification turned = identifyBySimilarity(sources, nearLine, extent, ScaleHint{}, up);
    ASSERT_TRUE(turned.identified) << turned.reason;
    EXPECT_EQ(turned.map.mirrored, map.mirrored);
    up.upDeg = upPositionAngleDeg(map, true) + 40;
    EXPECT_FALSE(identifyBySimilarity(sources, nearLine, extent, ScaleHint{}, up).identified);
}

TEST(Identify, TheLinearisedMapAndTheOrientationAsShown) {
    // One pixel to the right is 0.4" west (negative east); one down (larger y) 0.4" north.
    const std::optional<PixelSkyMap> map = linearisedMap(10, 20, {0, 0}, {-0.4, 0.0}, {0.0, 0.4});
    ASSERT_TRUE(map);
    EXPECT_NEAR(mapScale(*map), 0.4, 1e-12);
    double east = 0, north = 0;
    skyOffsetOfPixel(*map, 10, 21, east, north);
    EXPECT_NEAR(north, 0.4, 1e-12);
    EXPECT_NEAR(east, 0, 1e-12);
    // Shown with the first row at the top, up (smaller y) is south and east lies to the left
    // with north down: the sky as seen turned half a turn would have east to the right, so it is
    // mirrored. Shown with rows going up (FITS), north is up and east to the left: as seen.
    EXPECT_NEAR(upPositionAngleDeg(*map, true), 180, 1e-9);
    EXPECT_TRUE(shownMirrored(*map, true));
    EXPECT_NEAR(upPositionAngleDeg(*map, false), 0, 1e-9);
    EXPECT_FALSE(shownMirrored(*map, false));
    EXPECT_FALSE(linearisedMap(0, 0, {NAN, 0}, {1, 0}, {0, 1}));
}

TEST(Identify, PixelsTakeTheNearestUsableSourceEachOnce) {
    const std::vector<SourcePoint> sources = {
        {100, 100, 10, 50, true}, {101, 100, 10, 50, false}, {200, 200, 5, 20, true}};
    const std::vector<std::optional<std::pair<double, double>>> pixels = {
        std::make_pair(100.8, 100.0), std::make_pair(100.2, 100.0), std::nullopt,
        std::make_pair(400.0, 400.0), std::make_pair(201.0, 199.0)};
    const Identification found = identifyByPixels(sources, pixels, 3);
    ASSERT_TRUE(found.identified);
    EXPECT_EQ(found.bodyOfSource[0], 1);   // the nearer of the two predictions
    EXPECT_EQ(found.bodyOfSource[1], -1);  // a hot pixel
    EXPECT_EQ(found.bodyOfSource[2], 4);
    EXPECT_FALSE(
        identifyByPixels(
            sources,
            std::vector<std::optional<std::pair<double, double>>>({std::make_pair(500.0, 10.0)}), 3)
            .identified);
}

}  // namespace
}  // namespace uf
