#include "detection/detection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace uf {
namespace {

using std::numbers::pi;

struct Dot {
    double x, y;
};

// A photograph made here: a sky of 1000 with Poisson-like noise (gain 1), a planet with a core
// clipped at 60000, a Moffat halo, and optionally two diffraction spikes (four rays) at the
// given angle, and Gaussian dots (sigma 1.3 pixels) of the given flux.
std::vector<float> photograph(int w, int h, Dot planet, bool spikes, double spikeAngle,
                              const std::vector<Dot>& dots, double flux, unsigned seed) {
    std::vector<double> light(static_cast<std::size_t>(w) * h, 1000.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x - planet.x, dy = y - planet.y, r2 = dx * dx + dy * dy;
            double v =
                1000 + 2e5 * std::exp(-r2 / (2 * 16.0)) + 3000 * std::pow(1 + r2 / 100, -1.5);
            if (spikes)
                for (double a : {spikeAngle, spikeAngle + pi / 2}) {
                    const double along = dx * std::cos(a) + dy * std::sin(a);
                    const double across = -dx * std::sin(a) + dy * std::cos(a);
                    v += 3000 / (1 + along * along / 225) * std::exp(-across * across / 3.38);
                }
            for (const Dot& d : dots) {
                const double ex = x - d.x, ey = y - d.y;
                v += flux / (2 * pi * 1.69) * std::exp(-(ex * ex + ey * ey) / 3.38);
            }
            light[static_cast<std::size_t>(y) * w + x] = v;
        }
    std::mt19937 random(seed);
    std::normal_distribution<double> normal(0, 1);
    std::vector<float> pixels(light.size());
    for (std::size_t i = 0; i < light.size(); ++i)
        pixels[i] =
            static_cast<float>(std::min(60000.0, light[i] + std::sqrt(light[i]) * normal(random)));
    return pixels;
}

// The sources within 2 pixels of each dot (its count) and those near none of them.
struct Tally {
    std::vector<int> found;
    std::vector<DetectedSource> stray;
};

Tally tally(const Detection& detection, const std::vector<Dot>& dots) {
    Tally t;
    t.found.assign(dots.size(), 0);
    for (const DetectedSource& s : detection.sources) {
        bool near = false;
        for (std::size_t k = 0; k < dots.size(); ++k)
            if (std::hypot(s.x - dots[k].x, s.y - dots[k].y) <= 2) {
                ++t.found[k];
                near = true;
            }
        if (!near)
            t.stray.push_back(s);
    }
    return t;
}

// The angle between two directions, degrees.
double apart(double a, double b) {
    return std::fabs(std::remainder(a - b, 2 * pi)) * 180 / pi;
}

TEST(ImageDetection, NearTheEdgeTheProfileTakesThePlanetsLightOffWhereTheTurnedImageIsOutside) {
    // The planet 25 pixels from the left edge: the satellites to its right have their turned
    // places outside the image, where the half-turn cannot serve.
    const int w = 640, h = 480;
    const Dot planet{25.3, 240.6};
    const std::vector<Dot> dots{
        {70.2, 240.4}, {55.7, 280.9}, {85.1, 210.3}, {40.6, 195.2}, {400.4, 100.7}};
    for (unsigned seed : {1u, 2u, 3u}) {
        const std::vector<float> pixels = photograph(w, h, planet, false, 0, dots, 8000, seed);
        const Detection d = detectSources(GreyImage{w, h, pixels});
        ASSERT_TRUE(d.found) << d.problem;
        EXPECT_NEAR(d.planet.x, planet.x, 0.2);
        EXPECT_NEAR(d.planet.y, planet.y, 0.2);
        EXPECT_TRUE(d.profileUsed);
        EXPECT_TRUE(d.spikeAngles.empty())
            << d.spikeAngles.size() << " spikes in a photograph without";
        const Tally t = tally(d, dots);
        for (std::size_t k = 0; k < dots.size(); ++k)
            EXPECT_EQ(t.found[k], 1)
                << "seed " << seed << ": dot " << dots[k].x << ", " << dots[k].y;
        for (const DetectedSource& s : t.stray)
            EXPECT_GT(std::hypot(s.x - planet.x, s.y - planet.y), d.planet.glareRadius)
                << "seed " << seed << ": a false source in the glare at " << s.x << ", " << s.y;
    }
}

TEST(ImageDetection, SpikesAreFoundAndGiveNoFalseSourcesWhereTheTurnedImageCannotCancelThem) {
    // Strong spikes from a planet near the right edge, and one from a planet in the middle
    // (cancelled by the half-turn within the glare); the dots lie off the spikes.
    const int w = 640, h = 480;
    struct Case {
        Dot planet;
        double angle;
        std::vector<Dot> dots;
        bool profile;
    };
    const std::vector<Case> cases{
        {{610.4, 250.2}, 20 * pi / 180, {{570.3, 255.1}, {585.2, 290.6}, {560.8, 215.4}}, true},
        {{300.6, 240.3}, 35 * pi / 180, {{340.2, 245.7}, {270.4, 200.1}, {310.9, 300.3}}, false},
    };
    for (const Case& c : cases)
        for (unsigned seed : {4u, 5u}) {
            const std::vector<float> pixels =
                photograph(w, h, c.planet, true, c.angle, c.dots, 8000, seed);
            const Detection d = detectSources(GreyImage{w, h, pixels});
            ASSERT_TRUE(d.found) << d.problem;
            EXPECT_EQ(d.profileUsed, c.profile);
            // Every ray that reaches a few glare radii into the image is found, none besides.
            for (int k = 0; k < 4; ++k) {
                const double ray = c.angle + k * pi / 2;
                const double inside =
                    std::min(std::cos(ray) > 0   ? (w - 1 - c.planet.x) / std::cos(ray)
                             : std::cos(ray) < 0 ? -c.planet.x / std::cos(ray)
                                                 : 1e9,
                             std::sin(ray) > 0   ? (h - 1 - c.planet.y) / std::sin(ray)
                             : std::sin(ray) < 0 ? -c.planet.y / std::sin(ray)
                                                 : 1e9);
                if (inside < 40)
                    continue;
                EXPECT_TRUE(std::any_of(d.spikeAngles.begin(), d.spikeAngles.end(),
                                        [&](double a) { return apart(a, ray) < 1.5; }))
                    << "the ray at " << ray * 180 / pi << " deg, seed " << seed;
            }
            for (double a : d.spikeAngles)
                EXPECT_TRUE(apart(a, c.angle) < 1.5 || apart(a, c.angle + pi / 2) < 1.5 ||
                            apart(a, c.angle + pi) < 1.5 || apart(a, c.angle - pi / 2) < 1.5)
                    << "a spike at " << a * 180 / pi << " deg that is not there";
            const Tally t = tally(d, c.dots);
            for (std::size_t k = 0; k < c.dots.size(); ++k)
                EXPECT_EQ(t.found[k], 1) << "seed " << seed << ": dot " << c.dots[k].x;
            for (const DetectedSource& s : t.stray)
                EXPECT_GT(std::hypot(s.x - c.planet.x, s.y - c.planet.y), 200)
                    << "seed " << seed << ": a false source at " << s.x << ", " << s.y;
        }
}

// A field of 40 000 faint stars (a grid 7 pixels apart) around the planet: more sources than
// are sought at the first threshold, so that the threshold is raised until they are within the
// limit, and the count above the first is told.
TEST(ImageDetection, ACrowdedFieldIsCountedFirstAndItsThresholdRaised) {
    const int w = 1400, h = 1400;
    const Dot planet{700.4, 700.6};
    std::vector<double> light(static_cast<std::size_t>(w) * h, 1000.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x - planet.x, dy = y - planet.y;
            const double r2 = dx * dx + dy * dy;
            light[static_cast<std::size_t>(y) * w + x] +=
                2e5 * std::exp(-r2 / (2 * 16.0)) + 3000 * std::pow(1 + r2 / 100, -1.5);
        }
    // Stars of two brightnesses: one in nine bright enough for the raised threshold.
    int stars = 0;
    for (int gy = 3; gy < h - 3; gy += 7)
        for (int gx = 3; gx < w - 3; gx += 7, ++stars) {
            const double flux = (gx / 7 % 3 == 0 && gy / 7 % 3 == 0) ? 60000 : 5000;
            for (int y = gy - 3; y <= gy + 3; ++y)
                for (int x = gx - 3; x <= gx + 3; ++x)
                    light[static_cast<std::size_t>(y) * w + x] +=
                        flux / (2 * pi * 1.69) *
                        std::exp(-((x - gx) * (x - gx) + (y - gy) * (y - gy)) / 3.38);
        }
    ASSERT_EQ(stars, 200 * 200);
    std::mt19937 random(5);
    std::normal_distribution<double> normal(0, 1);
    std::vector<float> pixels(light.size());
    for (std::size_t i = 0; i < light.size(); ++i)
        pixels[i] =
            static_cast<float>(std::min(60000.0, light[i] + std::sqrt(light[i]) * normal(random)));
    const Detection d = detectSources(GreyImage{w, h, pixels});
    ASSERT_TRUE(d.found) << d.problem;
    EXPECT_GT(d.crowdedCount, detectionSourceLimit) << d.sources.size();
    EXPECT_GT(d.thresholdSigma, 2);
    EXPECT_LE(static_cast<int>(d.sources.size()), detectionSourceLimit);
    EXPECT_GT(d.sources.size(), 3000u) << "the bright stars are still found";
}

}  // namespace
}  // namespace uf

namespace uf {
namespace {

TEST(ImageDetection, ASeedChoosesThePlanetAndTheOtherBrightThingsAreCandidates) {
    // The planet at (100, 90) and a star as bright in its block sums at (300, 200).
    std::vector<float> pixels = photograph(400, 300, {100, 90}, false, 0, {}, 0, 5);
    const std::vector<float> star = photograph(400, 300, {300.4, 200.6}, false, 0, {}, 0, 6);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::min(60000.0f, pixels[i] + star[i] - 1000.0f);
    const GreyImage image{400, 300, pixels};
    const Detection brightest = detectSources(image);
    ASSERT_TRUE(brightest.found) << brightest.problem;
    // Whichever is taken first, the other is among the candidates.
    const Dot other = std::hypot(brightest.planet.x - 100, brightest.planet.y - 90) < 3
                          ? Dot{300.4, 200.6}
                          : Dot{100, 90};
    ASSERT_FALSE(brightest.otherCandidates.empty());
    EXPECT_LT(std::hypot(brightest.otherCandidates[0].x - other.x,
                         brightest.otherCandidates[0].y - other.y),
              8);
    for (const Dot& seed : {Dot{100, 90}, Dot{300.4, 200.6}}) {
        const Detection sought = detectSources(image, PlanetSeed{seed.x + 4, seed.y - 3, 10});
        ASSERT_TRUE(sought.found) << sought.problem;
        EXPECT_LT(std::hypot(sought.planet.x - seed.x, sought.planet.y - seed.y), 0.5);
    }
    // A seed where nothing stands out is refused with its own reason.
    const Detection nothing = detectSources(image, PlanetSeed{30, 250, 10});
    EXPECT_FALSE(nothing.found);
    EXPECT_NE(nothing.problem.find("where it is sought"), std::string::npos) << nothing.problem;
}

}  // namespace
}  // namespace uf
