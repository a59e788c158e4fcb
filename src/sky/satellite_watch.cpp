/*
 * Samples the separations on an even grid and then refines whatever the grid brackets: maxima by
 * golden-section search, and the instants where a separation passes a threshold by a search for a
 * sign change. The observing windows are handled in two stages, farthestInWindows first, because
 * bestInWindows takes its result to set each satellite's threshold. greatestElongations works
 * apart from them on one longer span. All three draw their places from the SatelliteSky they are
 * given, whose track keeps its nodes between calls.
 */
#include "sky/satellite_watch.h"

#include <algorithm>
#include <cmath>

#include "numbers/extremum_search.h"
#include "sky/rise_set.h"

namespace uf {
namespace {

// One second in days: the tolerance of the searches, and how near a window's end a maximum must
// lie for the end itself to be tried.
constexpr double secondDays = 1.0 / 86400;

// The satellites at instants from `from` to `to` at most `step` apart, both ends included.
struct Samples {
    std::vector<double> times;
    std::vector<SatellitesOnSky> places;
};

// The span is cut into equal intervals, their number rounded up: 25 minutes at a step of 10 gives
// 3 intervals of 8 min 20 s and 4 samples. A span of no length still gives one interval, so there
// are at least two samples.
Samples sample(SatelliteSky& sky, double from, double to, double step) {
    Samples s;
    const long count = std::max(1L, static_cast<long>(std::ceil((to - from) / step)));
    for (long k = 0; k <= count; ++k) {
        // The last instant is `to` itself, so that rounding cannot put the final sample short of
        // the end or past it.
        const double t = k == count ? to : from + (to - from) * k / count;
        s.times.push_back(t);
        s.places.push_back(sky.at(t));
    }
    return s;
}

SatelliteMoment momentOf(SatelliteSky& sky, int moon, double julianDay) {
    return {julianDay, sky.at(julianDay)[moon]};
}

}  // namespace

std::array<SatelliteMoment, moonCount> farthestInWindows(SatelliteSky& sky,
                                                         const std::vector<TimeSpan>& windows) {
    std::array<SatelliteMoment, moonCount> best{};
    std::array<double, moonCount> bestSeparation{};
    // A separation is 0 or more, so -1 lets the first window set every entry, even for a
    // separation of 0.
    bestSeparation.fill(-1);
    for (const TimeSpan& window : windows) {
        const Samples s = sample(sky, window.from, window.to, 10.0 / 1440);
        const std::size_t last = s.times.size() - 1;
        for (int moon = 0; moon < moonCount; ++moon) {
            std::size_t top = 0;
            for (std::size_t k = 1; k <= last; ++k) {
                if (separationArcsec(s.places[k][moon]) > separationArcsec(s.places[top][moon]))
                    top = k;
            }
            const auto separation = [&](double t) { return separationArcsec(sky.at(t)[moon]); };
            // The neighbours of the highest sample bracket the maximum. At an end of the window
            // one neighbour is missing and the bracket is a single interval: top = 0 searches
            // between samples 0 and 1.
            const double from = s.times[top == 0 ? 0 : top - 1];
            const double to = s.times[std::min(top + 1, last)];
            // The search ends within a second of an end of the window where the satellite is
            // still moving out: the end itself is then the farthest instant.
            SatelliteMoment moment =
                momentOf(sky, moon, goldenSectionMaximum(separation, from, to, secondDays));
            for (const double end : {window.from, window.to}) {
                if (std::fabs(moment.julianDay - end) < secondDays) {
                    const SatelliteMoment atEnd = momentOf(sky, moon, end);
                    if (separationArcsec(atEnd.place) > separationArcsec(moment.place))
                        moment = atEnd;
                }
            }
            // The strict comparison keeps the earlier window when two give equal separations.
            if (separationArcsec(moment.place) > bestSeparation[moon]) {
                bestSeparation[moon] = separationArcsec(moment.place);
                best[moon] = moment;
            }
        }
    }
    return best;
}

// Samples at or above a satellite's threshold are gathered into runs, each run is widened to the
// instants where the threshold is crossed, and the highest altitude of Uranus over all runs and
// windows decides.
std::array<BestMoment, moonCount> bestInWindows(
    SatelliteSky& sky, SiteSky& site, const std::vector<TimeSpan>& windows,
    const std::array<SatelliteMoment, moonCount>& farthest) {
    std::array<BestMoment, moonCount> best{};
    std::array<bool, moonCount> found{};
    // Uranus's altitude at an instant, and the highest it stands in a span.
    const auto altitude = [&](double t) { return altitudeAt(SkyBody::uranus, site, t); };
    // With at most one transit inside, the highest point is either an end of the span or that
    // transit, so three altitudes settle it. A span of no length has no inside and returns its own
    // instant.
    const auto highestIn = [&](const TimeSpan& span) {
        double top = span.from;
        double topAltitude = altitude(span.from);
        const double atTo = altitude(span.to);
        if (atTo > topAltitude) {
            top = span.to;
            topAltitude = atTo;
        }
        const double transit = transitNear(SkyBody::uranus, site, (span.from + span.to) / 2);
        if (transit > span.from && transit < span.to) {
            const double atTransit = altitude(transit);
            if (atTransit > topAltitude) {
                top = transit;
                topAltitude = atTransit;
            }
        }
        return std::pair<double, double>{top, topAltitude};
    };
    for (const TimeSpan& window : windows) {
        const Samples s = sample(sky, window.from, window.to, 5.0 / 1440);
        const std::size_t last = s.times.size() - 1;
        for (int moon = 0; moon < moonCount; ++moon) {
            // A greatest separation of 14.2" gives a threshold of 13.9". If the greatest is below
            // the margin, the threshold is negative and the whole window qualifies.
            const double threshold = separationArcsec(farthest[moon].place) - bestMarginArcsec;
            const auto within = [&](double t) {
                return separationArcsec(sky.at(t)[moon]) - threshold;
            };
            const auto consider = [&](const TimeSpan& span) {
                const auto [t, alt] = highestIn(span);
                if (!found[moon] || alt > best[moon].uranusAltitudeDeg) {
                    found[moon] = true;
                    best[moon] = {momentOf(sky, moon, t), alt};
                }
            };
            // The farthest instant is within the margin even when no sample is.
            if (farthest[moon].julianDay >= window.from && farthest[moon].julianDay <= window.to) {
                consider({farthest[moon].julianDay, farthest[moon].julianDay});
            }
            std::size_t k = 0;
            while (k <= last) {
                if (separationArcsec(s.places[k][moon]) < threshold) {
                    ++k;
                    continue;
                }
                // With a threshold of 13.9" and samples 13.7, 13.95, 14.1 and 13.8, the run is
                // samples 1 to 2, and its edges are sought between 0 and 1 and between 2 and 3.
                std::size_t end = k;
                while (end < last && separationArcsec(s.places[end + 1][moon]) >= threshold)
                    ++end;
                TimeSpan span{s.times[k], s.times[end]};
                // Sample k - 1 is below the threshold here, having been passed over or having
                // ended the run before, so the two instants lie on opposite sides as the search
                // needs. A run that starts at sample 0 begins with the window.
                if (k > 0) {
                    span.from = signChangeBetween(within, s.times[k - 1], s.times[k],
                                                  within(s.times[k - 1]), secondDays);
                }
                if (end < last) {
                    span.to = signChangeBetween(within, s.times[end], s.times[end + 1],
                                                within(s.times[end]), secondDays);
                }
                consider(span);
                k = end + 1;
            }
        }
    }
    return best;
}

Elongations greatestElongations(SatelliteSky& sky, const ReferenceData& data,
                                const TimeSpan& span) {
    constexpr double step = 20.0 / 1440;
    const Samples s = sample(sky, span.from, span.to, step);
    Elongations found;
    const double middle = (span.from + span.to) / 2;
    for (int moon = 0; moon < moonCount; ++moon) {
        const double period = 2 * 3.14159265358979323846 / data.moons[moon].meanMotion;
        double least = separationArcsec(s.places[0][moon]);
        double greatest = least;
        for (const SatellitesOnSky& places : s.places) {
            least = std::min(least, separationArcsec(places[moon]));
            greatest = std::max(greatest, separationArcsec(places[moon]));
        }
        // A span shorter than the orbit may show only part of the variation and make an open orbit
        // look face on, so a full period about the middle is added to the extremes.
        if (period > span.to - span.from) {
            const Samples orbit = sample(sky, middle - period / 2, middle + period / 2, step);
            for (const SatellitesOnSky& places : orbit.places) {
                least = std::min(least, separationArcsec(places[moon]));
                greatest = std::max(greatest, separationArcsec(places[moon]));
            }
        }
        // A range of 19.2" to 20" varies by 0.8", under the limit of 1", and is listed as face on;
        // 18" to 20" goes on to the maxima.
        if (greatest - least < faceOnVariation * greatest) {
            found.faceOn.push_back({moon, least, greatest});
            continue;
        }
        for (std::size_t k = 1; k + 1 < s.times.size(); ++k) {
            const double here = separationArcsec(s.places[k][moon]);
            // Strict on the left and not on the right, so that two equal top samples count once:
            // in 10, 12, 12, 10 just the first 12 passes.
            if (!(here > separationArcsec(s.places[k - 1][moon]) &&
                  here >= separationArcsec(s.places[k + 1][moon])))
                continue;
            const auto separation = [&](double t) { return separationArcsec(sky.at(t)[moon]); };
            const double t =
                goldenSectionMaximum(separation, s.times[k - 1], s.times[k + 1], secondDays);
            if (t > span.from && t < span.to) {
                found.maxima.push_back({moon, momentOf(sky, moon, t)});
            }
        }
    }
    return found;
}

const char* sideOfPositionAngle(double positionAngleDeg) {
    static const char* const sides[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    // Adding half a sector centres each side on its direction: 350 becomes 12.5, in sector 0, N.
    // The second fmod brings negative angles into range: -30 becomes -7.5, then 352.5, in sector
    // 7, NW.
    const double turned = std::fmod(std::fmod(positionAngleDeg + 22.5, 360) + 360, 360);
    return sides[std::min(7, static_cast<int>(turned / 45))];
}

}  // namespace uf
