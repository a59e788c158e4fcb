/*
 * Loads the field stars into an index and picks from it the ones that matter around the planet.
 * loadStarField builds the index; placeStars and faintestStarNear ask it for ranges of candidates,
 * then test each star's magnitude and its angle from the planet. Magnitude is tested first, so
 * that a star's place for the year is worked out only when it is needed.
 */
#include "interactive/star_field.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/orientation.h"
#include "data/field_stars.h"
#include "ephemeris/star_file.h"
#include "platform/star_file_input.h"

namespace uf {
namespace {

// Pixels added around the plot box when choosing the stars that may be drawn.
constexpr double boxMargin = 4;

// The angle from the planet's centre to the plot box's farthest corner (with a margin), on the
// sky, radians.
double cullingAngle(const ChartView& view, double distanceAu) {
    const ChartFrame& f = view.frame;
    // The chart's centre need not be the middle of the box, so the farther side counts: for 191 to
    // 639 with the centre at 400, dx is 239, not 209.
    const double dx = std::max(std::fabs(f.left - f.centreX), std::fabs(f.right - f.centreX));
    // Dividing by the aspect brings vertical pixels to the horizontal scale; the floor keeps an
    // aspect of zero from dividing by zero.
    const double dy = std::max(std::fabs(f.top - f.centreY), std::fabs(f.bottom - f.centreY)) /
                      std::max(std::fabs(f.yAspect), 1e-9);
    const double pixels = std::hypot(dx + boxMargin, dy + boxMargin);
    // Pixels per radian on the sky: scale x distance pixels per arc second.
    return pixels / (std::fabs(view.scale) * distanceAu * arcsecPerRadian);
}

}  // namespace

bool loadStarField(const std::string& fileName, StarIndex& stars, std::string& error) {
    std::vector<CatalogueStar> catalogue = builtInStars();
    if (!fileName.empty()) {
        std::vector<CatalogueStar> own;
        // On failure the caller's index is left as it was, since it is assigned only after the
        // file has been read.
        if (!readStarFile(fileName, own, error))
            return false;
        catalogue.insert(catalogue.end(), own.begin(), own.end());
    }
    stars = buildStarIndex(starDirections(catalogue));
    return true;
}

void placeStars(const StarIndex& stars, const PrecisePlanet& planet, double T, ChartView& view) {
    view.stars.clear();
    const SkyBasis& sky = planet.sky;
    const double distance = planet.geometry.distance;
    const double angle = cullingAngle(view, distance);
    // The cosine falls only as far as a half turn, so a wide angle on a chart zoomed far out could
    // give a misleading limit. From a right angle up, -1 switches the limit off and the test of
    // along > 0 alone decides.
    const double minCos = angle < std::numbers::pi / 2 ? std::cos(angle) : -1;
    const double year = julianYearOf(T);
    // The half turn of the chart's orientation, as the satellites take it; the chart turns the
    // rest.
    const std::int16_t halfTurn = chartHalfTurn(view);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    starRangesNear(stars, planet.geometry.raDeg, planet.geometry.decDeg, angle, year, ranges);
    for (const auto& [first, last] : ranges) {
        for (std::uint32_t i = first; i < last; ++i) {
            const StarDirection& star = stars.stars[i];
            // Written as a negated comparison so that a NaN magnitude is skipped too.
            if (!(star.magnitude <= view.starLimit))
                continue;
            const Vec3 p = starDirectionAt(star, year);
            // The cosine of the angle between the star and the planet's direction: larger means
            // nearer.
            const double along = (p.x * sky.toward.x + p.y * sky.toward.y) + p.z * sky.toward.z;
            if (!(along > 0) || !(along >= minCos))
                continue;
            const ChartOffset chart =
                chartOffsetOfSky(skyOffsetOfDirection(sky, p), distance, halfTurn);
            StarPlot plot;
            plot.magnitude = star.magnitude;
            plot.x = chart.x;
            plot.y = chart.y;
            plot.direction = p;
            view.stars.push_back(plot);
        }
    }
}

double faintestStarNear(const StarIndex& stars, const PrecisePlanet& planet, double T,
                        double limit) {
    constexpr double radius = std::numbers::pi / 180;  // one degree
    const double minCos = std::cos(radius);
    const double year = julianYearOf(T);
    const Vec3& toward = planet.sky.toward;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    starRangesNear(stars, planet.geometry.raDeg, planet.geometry.decDeg, radius, year, ranges);
    double faintest = -INFINITY;
    for (const auto& [first, last] : ranges) {
        for (std::uint32_t i = first; i < last; ++i) {
            const StarDirection& star = stars.stars[i];
            // Only a star fainter than the best so far can change the answer. With a limit of 12
            // and 9.5 found, a star of 8.0 is passed over and one of 11.0 goes on to the angle
            // test.
            if (!(star.magnitude <= limit) || !(star.magnitude > faintest))
                continue;
            const Vec3 p = starDirectionAt(star, year);
            if ((p.x * toward.x + p.y * toward.y) + p.z * toward.z >= minCos)
                faintest = star.magnitude;
        }
    }
    return faintest;
}

}  // namespace uf
