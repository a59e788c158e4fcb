/*
 * Steps through the night comparing the Moon's height with the horizon, turns each change of sign
 * into a rising or setting, and collects the spans between them. Those spans are then intersected
 * with the night's observing windows, and the longest window fixes the instant for phase and
 * place. The night must have been computed from the same question, as site and dip come from one
 * and instants from the other.
 */
#include "sky/night_moon.h"

#include <algorithm>
#include <cmath>

#include "numbers/extremum_search.h"
#include "sky/rise_set.h"

namespace uf {

MoonNight moonOfNight(const NightQuestion& question, const Night& night) {
    MoonNight moon;
    const Site& site = question.site;
    const double dip = horizonDipOf(question);
    const MoonSky sky(night.sunMidnight);
    // The height of its upper limb above the horizon of the night, degrees.
    const auto above = [&](double t) {
        const MoonSeen seen = sky.at(site, t);
        return seen.place.altitudeDeg + seen.semiDiameterDeg + horizonRefractionDeg + dip;
    };
    const double from = night.sunNoon;
    const double to = night.nextSunNoon;
    const long steps = std::max(1L, std::lround((to - from) * 144));
    double before = from;
    double atBefore = above(from);
    moon.upAtStart = atBefore >= 0;
    std::optional<double> upSince;
    if (moon.upAtStart) {
        upSince = from;
    }
    for (long k = 1; k <= steps; ++k) {
        // The last sample is exactly the end, free of rounding.
        const double t = k == steps ? to : from + (to - from) * k / steps;
        const double atT = above(t);
        // Zero counts as up, as in upAtStart; a rising and setting within one step leave the sign
        // unchanged and go unnoticed.
        if ((atBefore < 0) != (atT < 0)) {
            const double when = signChangeBetween(above, before, t, atBefore, eventToleranceDays);
            if (atT >= 0) {
                if (!moon.rise) {
                    moon.rise = when;
                }
                upSince = when;
            } else {
                if (!moon.set) {
                    moon.set = when;
                }
                moon.up.push_back({upSince.value_or(from), when});
                upSince.reset();
            }
        }
        before = t;
        atBefore = atT;
    }
    // Still up at the end: the span closes there without a setting.
    if (upSince) {
        moon.up.push_back({*upSince, to});
    }

    const TimeSpan* longest = nullptr;
    for (const TimeSpan& window : night.windows) {
        moon.windowsDays += window.to - window.from;
        for (const TimeSpan& span : moon.up) {
            // Disjoint spans give a negative difference, counted as 0: 0.3-0.5 against 0.6-0.9
            // gives -0.1.
            moon.upInWindowsDays +=
                std::max(0.0, std::min(window.to, span.to) - std::max(window.from, span.from));
        }
        // Of equal windows the earliest stays.
        if (longest == nullptr || window.to - window.from > longest->to - longest->from) {
            longest = &window;
        }
    }
    moon.middle = longest != nullptr ? (longest->from + longest->to) / 2 : night.sunMidnight;
    moon.illuminatedFraction = moonIlluminatedFraction(moon.middle);
    moon.place = sky.at(site, moon.middle).place;
    moon.fromUranusDeg =
        angleBetweenDeg(moon.place, horizontalPlace(SkyBody::uranus, site, moon.middle));
    return moon;
}

}  // namespace uf
