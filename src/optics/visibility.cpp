/*
 * Judges whether an observer at a telescope sees a faint satellite beside its bright planet. The
 * dark sky and the planet's light spread by the seeing are summed as a background,
 * limitingMagnitudeOn searches the exit pupils for the faintest star seen on it, and
 * satelliteVisibility compares the satellite with that limit. No state is kept between calls.
 * satelliteVisibility screens its aperture and seeing; the other functions expect them positive.
 */
#include "optics/visibility.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace uf {
namespace {

constexpr double thresholdC1 = 1.5848931924611143e-10;  // 10^-9.8 foot-candles
constexpr double thresholdC2 = 0.012589254117941675;    // 10^-1.9 per nanolambert
constexpr double magnitudeOfFootCandle = -16.57;
constexpr double eyePupilMm = 7;
constexpr double transmission = 0.8;
constexpr double pointImageArcsec = 900;  // the largest image the eye takes for a point
constexpr double smallestExitPupilMm = 0.5;
constexpr int exitPupilSteps = 650;         // 0.01 mm apart, 0.5 to 7 mm
constexpr double darkSkyMagnitudes = 21.8;  // V per square arc second
constexpr double moffatBeta = 2.5;
constexpr double directVisionMagnitudes = 1;

// The eye's threshold illuminance (foot-candles) on a background of b nanolamberts.
double eyeThreshold(double b) {
    const double root = 1 + std::sqrt(thresholdC2 * b);
    return thresholdC1 * root * root;
}

}  // namespace

std::string_view visibilityWord(Visibility visibility) {
    switch (visibility) {
        case Visibility::easy:
            return "easy";
        case Visibility::hard:
            return "hard";
        case Visibility::notVisible:
            break;
    }
    return "not";
}

double dawesLimitArcsec(double apertureMm) {
    return 4.56 * 25.4 / apertureMm;
}

double nanolambertsOf(double magnitudesPerSquareArcsec) {
    return 34.08 * std::exp(20.7233 - 0.92104 * magnitudesPerSquareArcsec);
}

double limitingMagnitudeOn(double apertureMm, double seeingArcsec, double backgroundNl) {
    const double gain = transmission * (apertureMm / eyePupilMm) * (apertureMm / eyePupilMm);
    double faintest = -INFINITY;
    // A smaller exit pupil darkens the sky but magnifies the star's disc, so the best one is found
    // by trial; k = 650 gives 0.5 + 6.5 = 7 mm.
    for (int k = 0; k <= exitPupilSteps; ++k) {
        const double pupil = smallestExitPupilMm + k * 0.01;
        const double power = apertureMm / pupil;
        const double seen =
            backgroundNl * transmission * (pupil / eyePupilMm) * (pupil / eyePupilMm);
        double threshold = eyeThreshold(seen);
        const double imageArcsec = seeingArcsec * power;
        // A 300 mm aperture at a 0.5 mm pupil magnifies 600 times: 2 arc seconds of seeing look
        // 1200 wide, and the threshold rises by sqrt(1200 / 900), about 1.15.
        if (imageArcsec > pointImageArcsec)
            threshold *= std::sqrt(imageArcsec / pointImageArcsec);
        // Dividing by the gain gives the star's light before the telescope. Fainter means a larger
        // magnitude, hence the maximum.
        faintest = std::max(faintest, magnitudeOfFootCandle - 2.5 * std::log10(threshold / gain));
    }
    return faintest;
}

double limitingMagnitude(double apertureMm, double seeingArcsec) {
    return limitingMagnitudeOn(apertureMm, seeingArcsec, nanolambertsOf(darkSkyMagnitudes));
}

double glareNanolamberts(double planetMagnitude, double seeingArcsec, double separationArcsec) {
    // Moffat: I(r) = (beta - 1) / (pi alpha^2) (1 + (r / alpha)^2)^-beta of the total light, the
    // full width at half maximum 2 alpha sqrt(2^(1/beta) - 1).
    const double alpha = seeingArcsec / (2 * std::sqrt(std::pow(2.0, 1 / moffatBeta) - 1));
    const double r = separationArcsec / alpha;
    const double share =
        (moffatBeta - 1) / (std::numbers::pi * alpha * alpha) * std::pow(1 + r * r, -moffatBeta);
    // The share is per square arc second, so its magnitude added to the planet's is a surface
    // brightness.
    return nanolambertsOf(planetMagnitude - 2.5 * std::log10(share));
}

double limitingMagnitudeNear(double apertureMm, double seeingArcsec, double planetMagnitude,
                             double separationArcsec) {
    // Nanolamberts are linear and can be added, which magnitudes cannot.
    const double background = nanolambertsOf(darkSkyMagnitudes) +
                              glareNanolamberts(planetMagnitude, seeingArcsec, separationArcsec);
    return limitingMagnitudeOn(apertureMm, seeingArcsec, background);
}

Visibility satelliteVisibility(double apertureMm, double seeingArcsec, double magnitude,
                               double separationArcsec, double planetMagnitude,
                               double planetRadiusArcsec) {
    // The negated comparisons also refuse NaN, which compares false; isfinite is there for an
    // infinite separation.
    if (!(separationArcsec > planetRadiusArcsec) || !std::isfinite(separationArcsec) ||
        !(apertureMm > 0) || !(seeingArcsec > 0))
        return Visibility::notVisible;
    const double limit =
        limitingMagnitudeNear(apertureMm, seeingArcsec, planetMagnitude, separationArcsec);
    // With a limit of 14, magnitude 13 is easy and 13.5 hard. A NaN magnitude fails both tests and
    // ends as notVisible.
    if (magnitude <= limit - directVisionMagnitudes)
        return Visibility::easy;
    if (magnitude <= limit)
        return Visibility::hard;
    return Visibility::notVisible;
}

}  // namespace uf
