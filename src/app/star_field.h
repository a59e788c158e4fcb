#pragma once
// The field stars of a run: the built-in bright field and the observer's catalogue, placed on the
// chart for the planet's place at each pass.
#include <span>
#include <vector>

#include "chart/chart_view.h"
#include "ephemeris/star_places.h"

namespace uf {

// The planet's astrometric place (ICRS / J2000, light time applied) and distance.
struct PlanetPlace {
    double raRad = 0;
    double decRad = 0;
    double distanceAu = 0;
};

// The built-in Tycho-2 stars as catalogue stars: VT magnitudes, epoch 1991.25, no proper motion.
std::vector<CatalogueStar> builtInStars();

// view.stars for this pass: the stars brighter than view.starLimit that can fall in the plot
// box, with their places at T (Julian centuries from J2000) and their offsets from the planet's
// centre in planet radii, turned like the satellites' (x west and y north when north is up, both
// reversed when south is up). The chart converts them to pixels when it draws them.
void placeStars(std::span<const StarDirection> stars, const PlanetPlace& planet, double T,
                ChartView& view);

}  // namespace uf
