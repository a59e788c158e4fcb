#pragma once
// Field stars on the chart: small hollow crosses in a colour of their own (the satellite markers
// are single pixels in the legend colours), brighter stars larger. A star is drawn only on the
// chart's black background, so it never covers the disc, the ring, the grid, the frame, the
// eyepiece circle or a marker; a star behind the disc is not drawn at all. The centre pixel of
// the cross, the star's own place, is left free, so that a satellite on the star shows in it.
#include <cstdint>

#include "chart/chart_view.h"
#include "console/console.h"
#include "data/reference_data.h"

namespace uf {

inline constexpr std::int16_t starColour = 3;

// The arm length of a star's cross: 3 pixels brighter than magnitude 9, 2 brighter than 12, else
// 1.
std::int16_t starArm(double magnitude);

// One animation pass with stars, in place of plotSatellites: the satellites' pixels; unless trails
// are on, the previous markers given back their saved colours (last satellite first, so that
// markers on one pixel leave nothing behind); the previous crosses erased (trails are for the
// satellites: stars never leave any); the stars of chart.stars drawn; then the five markers, on
// top.
void plotStarsAndSatellites(Console& console, ChartView& chart, const ReferenceData& data);

// Rows 24 and 25 of the side panel: how many stars are shown, and the faintest magnitude of the
// stars loaded near the planet within the limit asked for (chart.starsFaintestNear) and whether
// a star file of the user's is among them ("to mag 12.2, built-in", "no stars near"); written
// only when they read otherwise than last written (chart.starCountText).
void drawStarCount(Console& console, ChartView& chart);

// Makes the next drawStarCount and drawObserverPanel write their rows again: after anything that
// may have drawn over the side panel (a full redraw, any key of the animation).
void forgetStarCount(ChartView& chart);

}  // namespace uf
