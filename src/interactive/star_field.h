#pragma once
// The field stars of a run: the built-in bright field and the observer's catalogue, placed on the
// chart for the planet's place at each pass.
#include <span>
#include <string>
#include <vector>

#include "chart/chart_view.h"
#include "ephemeris/built_in_stars.h"
#include "ephemeris/precise_planet.h"
#include "ephemeris/star_index.h"
#include "ephemeris/star_places.h"
#include "platform/star_file_input.h"

namespace uf {

// Given the name of the observer's CSV catalogue (empty: none); returns true and the built-in
// stars followed by the file's, filed for projection, or false and the file's one-line error.
bool loadStarField(const std::string& fileName, StarIndex& stars, std::string& error);

// Given the stars, the precise planet record of the pass and T (Julian centuries from J2000.0);
// sets view.stars to the stars no fainter than view.starLimit that can fall in the plot box, with
// their places at T and their chart offsets from the planet's centre as the satellites have them
// (chartOffsetOfSky, with the chart's half turn). The chart turns them on and into pixels when
// it draws them.
void placeStars(const StarIndex& stars, const PrecisePlanet& planet, double T, ChartView& view);

// Given the stars, the precise planet record and T; returns the faintest magnitude no fainter than
// `limit` of the stars within a degree of the planet (-infinity when there is none): how deep the
// loaded stars go around it, whatever the chart's zoom.
double faintestStarNear(const StarIndex& stars, const PrecisePlanet& planet, double T,
                        double limit);

}  // namespace uf
