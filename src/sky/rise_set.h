#pragma once
// Meridian transits and the crossings of an altitude by the Sun or Uranus at a site, found on
// the altitudes and hour angles of a SiteSky (sun_and_site: libnova and ERFA) by iteration and
// halving.
#include <optional>

#include "sky/sun_and_site.h"

namespace uf {

// Julian Days (UT) are found to within this many days (half a second).
inline constexpr double eventToleranceDays = 0.5 / 86400;

// Given a body, the sky above a site and a Julian Day (UT); returns the instant (UT) nearest to it
// at which the body crosses the meridian above the pole (upper transit, hour angle 0) or, with
// `lower`, below it (hour angle 180 degrees). Newton's iteration on the hour angle at the body's
// rate of turning.
double transitNear(SkyBody body, SiteSky& sky, double julianDayUt, bool lower = false);

// Given a body, the sky above a site, two instants between which its altitude only rises or only
// falls (a lower and an upper transit, in either order) and an altitude; returns the instant (UT)
// at which its airless altitude passes that altitude, or nothing when it is on the same side at
// both ends.
std::optional<double> altitudeCrossing(SkyBody body, SiteSky& sky, double from, double to,
                                       double altitudeDeg);

// The airless altitude of the body at the site at the instant, degrees.
double altitudeAt(SkyBody body, SiteSky& sky, double julianDayUt);

}  // namespace uf
