#include "app/star_field.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/field_stars.h"

namespace uf {
namespace {

constexpr double builtInEpoch = 1991.25;  // Tycho-2's mean epoch of observation
constexpr double arcsecPerRad = 648000 / std::numbers::pi;
constexpr double degPerRad = 180 / std::numbers::pi;
// Pixels added around the plot box when choosing the stars that may be drawn.
constexpr double boxMargin = 4;

// The cosine of the angle from the planet's centre to the plot box's farthest corner (with a
// margin), on the sky; -1 when that angle reaches a right angle.
double cullingCosine(const ChartView& view, double distanceAu) {
    const ChartFrame& f = view.frame;
    const double dx = std::max(std::fabs(f.left - f.centreX), std::fabs(f.right - f.centreX));
    const double dy = std::max(std::fabs(f.top - f.centreY), std::fabs(f.bottom - f.centreY)) /
                      std::max(std::fabs(f.yAspect), 1e-9);
    const double pixels = std::hypot(dx + boxMargin, dy + boxMargin);
    // Pixels per radian on the sky: scale x distance pixels per arc second.
    const double angle = pixels / (std::fabs(view.scale) * distanceAu * arcsecPerRad);
    if (!(angle < std::numbers::pi / 2))
        return -1;
    return std::cos(angle);
}

}  // namespace

std::vector<CatalogueStar> builtInStars() {
    const std::span<const FieldStar> table = builtInFieldStars();
    std::vector<CatalogueStar> stars;
    stars.reserve(table.size());
    for (const FieldStar& star : table) {
        CatalogueStar s;
        s.raDeg = star.raMicroDeg * 1e-6;
        s.decDeg = star.decMicroDeg * 1e-6;
        s.magnitude = star.vtMilliMag * 1e-3;
        s.epochYear = builtInEpoch;
        stars.push_back(s);
    }
    return stars;
}

void placeStars(std::span<const StarDirection> stars, const PlanetPlace& planet, double T,
                ChartView& view) {
    view.stars.clear();
    const SkyFrame frame = skyFrameAt(planet.raRad, planet.decRad);
    const double minCos = cullingCosine(view, planet.distanceAu);
    const double year = julianYearOf(T);
    // Radians on the sky to planet radii: arc seconds x distance / semi-diameter at 1 AU.
    const double radii = arcsecPerRad * planet.distanceAu / view.uranusSemiDiameter;
    const double turn = view.southUp == 1 ? -1 : 1;
    for (const StarDirection& star : stars) {
        if (!(star.magnitude <= view.starLimit))
            continue;
        TangentOffset offset;
        if (!starOffset(star, year, frame, minCos, offset))
            continue;
        StarPlot plot;
        plot.magnitude = star.magnitude;
        plot.x = turn * (-offset.east * radii);
        plot.y = turn * (offset.north * radii);
        // The place itself, back from the tangent plane.
        const Vec3 p{frame.centre.x + offset.east * frame.east.x + offset.north * frame.north.x,
                     frame.centre.y + offset.east * frame.east.y + offset.north * frame.north.y,
                     frame.centre.z + offset.east * frame.east.z + offset.north * frame.north.z};
        const double ra = std::atan2(p.y, p.x) * degPerRad;
        plot.raDeg = ra < 0 ? ra + 360 : ra;
        plot.decDeg = std::atan2(p.z, std::hypot(p.x, p.y)) * degPerRad;
        view.stars.push_back(plot);
    }
}

}  // namespace uf
