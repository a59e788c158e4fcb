#pragma once
// The field stars of a run: the built-in bright field and the observer's catalogue, placed on the
// chart for the planet's place at each pass.
#include <span>
#include <vector>

#include "chart/chart_view.h"
#include "ephemeris/precise_planet.h"
#include "ephemeris/star_places.h"

namespace uf {

// The built-in Tycho-2 stars as catalogue stars: VT magnitudes, epoch 1991.25, no proper motion.
std::vector<CatalogueStar> builtInStars();

// Given the stars, the precise planet record of the pass and T (Julian centuries from J2000.0);
// sets view.stars to the stars no fainter than view.starLimit that can fall in the plot box, with
// their places at T and their chart offsets from the planet's centre as the satellites have them
// (chartOffsetOfSky). The chart turns them into pixels when it draws them.
void placeStars(std::span<const StarDirection> stars, const PrecisePlanet& planet, double T,
                ChartView& view);

}  // namespace uf
