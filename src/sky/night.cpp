#include "sky/night.h"

#include <algorithm>

#include "sky/rise_set.h"

namespace uf {
namespace {

constexpr double halfSiderealDay = 0.4986348;  // days
constexpr double siderealDay = 2 * halfSiderealDay;
constexpr double mergeGapDays = 1.0 / 1440;  // windows closer than a minute are one

// The Sun's part of the night: transits, setting, twilight and rising; returns the dark span.
std::optional<TimeSpan> sunPart(const NightQuestion& q, SiteSky& sky, Night& night) {
    night.sunNoon = transitNear(SkyBody::sun, sky, q.localNoon);
    night.sunMidnight = transitNear(SkyBody::sun, sky, night.sunNoon + 0.5, true);
    night.nextSunNoon = transitNear(SkyBody::sun, sky, night.sunNoon + 1);
    night.sunNoonAltitudeDeg = altitudeAt(SkyBody::sun, sky, night.sunNoon);
    night.sunMidnightAltitudeDeg = altitudeAt(SkyBody::sun, sky, night.sunMidnight);

    const double setLevel = risingAltitudeDeg(SkyBody::sun, night.sunMidnight, horizonDipOf(q));
    night.sunset = altitudeCrossing(SkyBody::sun, sky, night.sunNoon, night.sunMidnight, setLevel);
    night.sunrise =
        altitudeCrossing(SkyBody::sun, sky, night.sunMidnight, night.nextSunNoon, setLevel);
    const double dark = q.twilightAltitudeDeg;
    night.twilightEnd = altitudeCrossing(SkyBody::sun, sky, night.sunNoon, night.sunMidnight, dark);
    night.twilightStart =
        altitudeCrossing(SkyBody::sun, sky, night.sunMidnight, night.nextSunNoon, dark);

    if (night.sunMidnightAltitudeDeg >= dark) {
        night.noWindow = night.sunMidnightAltitudeDeg >= setLevel ? NoWindow::midnightSun
                                                                  : NoWindow::twilightAllNight;
        return std::nullopt;
    }
    TimeSpan span;
    span.from = night.twilightEnd ? *night.twilightEnd : night.sunNoon;
    span.to = night.twilightStart ? *night.twilightStart : night.nextSunNoon;
    return span;
}

// When Uranus is above `altitudeDeg` in its pass about the transit `transit`: from the rising
// through that altitude (or the lower transit before, if it is above it there) to the setting
// (or the lower transit after). Nothing when it stays below.
std::optional<TimeSpan> uranusAbove(SiteSky& sky, double transit, double before, double after,
                                    double altitudeDeg) {
    if (altitudeAt(SkyBody::uranus, sky, transit) <= altitudeDeg) {
        return std::nullopt;
    }
    const std::optional<double> up =
        altitudeCrossing(SkyBody::uranus, sky, before, transit, altitudeDeg);
    const std::optional<double> down =
        altitudeCrossing(SkyBody::uranus, sky, transit, after, altitudeDeg);
    return TimeSpan{up ? *up : before, down ? *down : after};
}

// Uranus's part: the pass nearest the Sun's lower transit, and the windows of it and of the
// passes before and after that fall in the dark span.
void uranusPart(const NightQuestion& q, SiteSky& sky, const std::optional<TimeSpan>& dark,
                Night& night) {
    night.uranusTransit = transitNear(SkyBody::uranus, sky, night.sunMidnight);
    night.uranusTransitAltitudeDeg = altitudeAt(SkyBody::uranus, sky, night.uranusTransit);
    const double before =
        transitNear(SkyBody::uranus, sky, night.uranusTransit - halfSiderealDay, true);
    const double after =
        transitNear(SkyBody::uranus, sky, night.uranusTransit + halfSiderealDay, true);
    night.uranusLowestAltitudeDeg =
        std::min(altitudeAt(SkyBody::uranus, sky, before), altitudeAt(SkyBody::uranus, sky, after));
    const double level = risingAltitudeDeg(SkyBody::uranus, night.uranusTransit, horizonDipOf(q));
    night.uranusRise = altitudeCrossing(SkyBody::uranus, sky, before, night.uranusTransit, level);
    night.uranusSet = altitudeCrossing(SkyBody::uranus, sky, night.uranusTransit, after, level);
    night.sunElongationDeg = sunUranusElongationDeg(night.sunMidnight);
    if (!dark) {
        return;
    }
    for (int pass = -1; pass <= 1; ++pass) {
        double transit = night.uranusTransit;
        double lowBefore = before;
        double lowAfter = after;
        if (pass != 0) {
            transit = transitNear(SkyBody::uranus, sky, transit + pass * siderealDay);
            lowBefore = transitNear(SkyBody::uranus, sky, transit - halfSiderealDay, true);
            lowAfter = transitNear(SkyBody::uranus, sky, transit + halfSiderealDay, true);
        }
        const std::optional<TimeSpan> high =
            uranusAbove(sky, transit, lowBefore, lowAfter, q.minAltitudeDeg);
        if (!high) {
            continue;
        }
        const TimeSpan both{std::max(high->from, dark->from), std::min(high->to, dark->to)};
        if (both.from >= both.to) {
            continue;
        }
        if (!night.windows.empty() && both.from - night.windows.back().to < mergeGapDays) {
            night.windows.back().to = std::max(night.windows.back().to, both.to);
        } else {
            night.windows.push_back(both);
        }
    }
    if (night.windows.empty()) {
        night.noWindow = night.uranusTransitAltitudeDeg <= q.minAltitudeDeg
                             ? NoWindow::uranusTooLow
                             : NoWindow::uranusInDaylight;
    }
}

}  // namespace

double horizonDipOf(const NightQuestion& question) {
    return question.horizonDip ? horizonDipDeg(question.site.heightM) : 0;
}

SkyState skyStateAt(const NightQuestion& question, SiteSky& sky, double julianDayUt) {
    const double sun = altitudeAt(SkyBody::sun, sky, julianDayUt);
    if (sun > risingAltitudeDeg(SkyBody::sun, julianDayUt, horizonDipOf(question))) {
        return SkyState::daylight;
    }
    if (sun > question.twilightAltitudeDeg) {
        return SkyState::twilight;
    }
    return altitudeAt(SkyBody::uranus, sky, julianDayUt) < question.minAltitudeDeg
               ? SkyState::uranusLow
               : SkyState::window;
}

Night computeNight(const NightQuestion& question) {
    // The night's searches ask for hundreds of instants within two days: one track and one
    // apparent-place context a day serve them all.
    SiteSky sky(question.site);
    return computeNight(question, sky);
}

Night computeNight(const NightQuestion& question, SiteSky& sky) {
    Night night;
    const std::optional<TimeSpan> dark = sunPart(question, sky, night);
    uranusPart(question, sky, dark, night);
    return night;
}

}  // namespace uf
