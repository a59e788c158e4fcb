/*
 * Searches a satellite's separation from the planet in two stages: an even grid of samples finds
 * roughly where something happens, then a search between neighbouring samples narrows it to a
 * second. The grid takes all satellites at once from SatelliteSky, while the refinement follows
 * one satellite through the single-satellite at(). The result of farthestInWindows sets the
 * thresholds of bestInWindows, so both must be given the same windows. Times are Julian Days (UT)
 * throughout, and steps and tolerances are fractions of a day.
 */
#include "sky/satellite_watch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "numbers/extremum_search.h"
#include "sky/rise_set.h"

namespace uf {
namespace {

constexpr double secondDays = 1.0 / 86400;

// The satellites at instants from `from` to `to` at most `step` apart, both ends included.
struct Samples {
    std::vector<double> times;
    std::vector<SatellitesOnSky> places;
};

// Rounds the number of steps up, so the spacing never exceeds `step`: 432 minutes at a step of 10
// give 44 steps of about 9.8 minutes, hence 45 samples. At least one step is taken, so even a span
// of zero length yields two samples and callers may index the first and last freely.
Samples sample(SatelliteSky& sky, double from, double to, double step) {
    Samples s;
    const long count = std::max(1L, static_cast<long>(std::ceil((to - from) / step)));
    for (long k = 0; k <= count; ++k) {
        // The last instant is `to` itself, since the interpolated value could miss it by rounding.
        const double t = k == count ? to : from + (to - from) * k / count;
        s.times.push_back(t);
        s.places.push_back(sky.at(t));
    }
    return s;
}

// One satellite's separation at the same instants as sample() takes, each given to `use`.
template <typename Use>
void sampleSeparations(SatelliteSky& sky, int satellite, double from, double to, double step,
                       Use use) {
    // Same grid as sample(), but nothing is stored and one satellite is computed, which suits
    // spans as long as an orbit.
    const long count = std::max(1L, static_cast<long>(std::ceil((to - from) / step)));
    for (long k = 0; k <= count; ++k) {
        const double t = k == count ? to : from + (to - from) * k / count;
        use(separationArcsec(sky.at(t, satellite)));
    }
}

SatelliteMoment momentOf(SatelliteSky& sky, int satellite, double julianDay) {
    return {julianDay, sky.at(julianDay, satellite)};
}

}  // namespace

// In each window the highest sample of each satellite gives a bracket for the golden-section
// search, and the windows' results then compete by separation. Without windows the default moments
// come back, with Julian Day 0.
std::array<SatelliteMoment, satelliteCount> farthestInWindows(
    SatelliteSky& sky, const std::vector<TimeSpan>& windows) {
    std::array<SatelliteMoment, satelliteCount> best{};
    std::array<double, satelliteCount> bestSeparation{};
    // Below any real separation, so the first window's moment is taken even if its separation is
    // 0.
    bestSeparation.fill(-1);
    for (const TimeSpan& window : windows) {
        const Samples s = sample(sky, window.from, window.to, 10.0 / 1440);
        const std::size_t last = s.times.size() - 1;
        for (int satellite = 0; satellite < satelliteCount; ++satellite) {
            std::size_t top = 0;
            for (std::size_t k = 1; k <= last; ++k) {
                if (separationArcsec(s.places[k][satellite]) >
                    separationArcsec(s.places[top][satellite]))
                    top = k;
            }
            const auto separation = [&](double t) {
                return separationArcsec(sky.at(t, satellite));
            };
            // The bracket reaches one sample to either side of the top one and is cut off at the
            // window's ends: with the top at sample 0 it runs from sample 0 to sample 1.
            const double from = s.times[top == 0 ? 0 : top - 1];
            const double to = s.times[std::min(top + 1, last)];
            // The search ends within a second of an end of the window where the satellite is
            // still moving out: the end itself is then the farthest instant.
            SatelliteMoment moment =
                momentOf(sky, satellite, goldenSectionMaximum(separation, from, to, secondDays));
            for (const double end : {window.from, window.to}) {
                if (std::fabs(moment.julianDay - end) < secondDays) {
                    const SatelliteMoment atEnd = momentOf(sky, satellite, end);
                    if (separationArcsec(atEnd.place) > separationArcsec(moment.place))
                        moment = atEnd;
                }
            }
            // The strict comparison keeps the earlier listed window when two are equal.
            if (separationArcsec(moment.place) > bestSeparation[satellite]) {
                bestSeparation[satellite] = separationArcsec(moment.place);
                best[satellite] = moment;
            }
        }
    }
    return best;
}

// For each satellite, cuts the windows into spans whose separation reaches the threshold, finds
// Uranus's highest instant in each span and keeps the highest of all.
std::array<BestMoment, satelliteCount> bestInWindows(
    SatelliteSky& sky, SiteSky& site, const std::vector<TimeSpan>& windows,
    const std::array<SatelliteMoment, satelliteCount>& farthest) {
    std::array<BestMoment, satelliteCount> best{};
    std::array<bool, satelliteCount> found{};
    // Uranus's altitude at an instant, and the highest it stands in a span.
    const auto altitude = [&](double t) { return altitudeAt(SkyBody::uranus, site, t); };
    // Between transits the altitude has no other peak, so comparing the two ends with a transit
    // inside the span is enough. A span of zero length returns its single instant, because no
    // transit can lie strictly inside it.
    const auto highestIn = [&](const TimeSpan& span) {
        double top = span.from;
        double topAltitude = altitude(span.from);
        const double atTo = altitude(span.to);
        if (atTo > topAltitude) {
            top = span.to;
            topAltitude = atTo;
        }
        // Starting from the middle makes the transit found the one inside the span, if there is
        // one, as long as the span is shorter than the time between two upper transits.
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
        for (int satellite = 0; satellite < satelliteCount; ++satellite) {
            // A greatest separation of 20.0" gives a threshold of 19.7". Below 0.3" the threshold
            // is negative and every sample counts as within the margin.
            const double threshold = separationArcsec(farthest[satellite].place) - bestMarginArcsec;
            const auto within = [&](double t) {
                return separationArcsec(sky.at(t, satellite)) - threshold;
            };
            // `found` is needed because Uranus may be below the horizon: a first altitude of -5
            // would lose against the default 0.
            const auto consider = [&](const TimeSpan& span) {
                const auto [t, alt] = highestIn(span);
                if (!found[satellite] || alt > best[satellite].uranusAltitudeDeg) {
                    found[satellite] = true;
                    best[satellite] = {momentOf(sky, satellite, t), alt};
                }
            };
            // The farthest instant is within the margin even when no sample is.
            if (farthest[satellite].julianDay >= window.from &&
                farthest[satellite].julianDay <= window.to) {
                consider({farthest[satellite].julianDay, farthest[satellite].julianDay});
            }
            std::size_t k = 0;
            while (k <= last) {
                if (separationArcsec(s.places[k][satellite]) < threshold) {
                    ++k;
                    continue;
                }
                // Extends the run of samples at or above the threshold. With 19.5, 19.8, 19.9 and
                // 19.6 against 19.7, the run is samples 1 to 2, and its edges are sought between 0
                // and 1 and between 2 and 3.
                std::size_t end = k;
                while (end < last && separationArcsec(s.places[end + 1][satellite]) >= threshold)
                    ++end;
                TimeSpan span{s.times[k], s.times[end]};
                // Sample k - 1 is below the threshold here, also after an earlier run, so the
                // interval holds a sign change. A run starting at sample 0 keeps the window's
                // start as its edge.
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

// Sorts each satellite into one of two lists: nearly constant separation goes to faceOn, otherwise
// each peak of the grid is refined into maxima.
Elongations greatestElongations(SatelliteSky& sky, const ReferenceData& data,
                                const TimeSpan& span) {
    constexpr double step = 20.0 / 1440;
    const Samples s = sample(sky, span.from, span.to, step);
    Elongations found;
    const double middle = (span.from + span.to) / 2;
    for (int satellite = 0; satellite < satelliteCount; ++satellite) {
        // The mean motion is taken in radians per day, so the period is in days and can be
        // compared with the span.
        const double period = 2 * std::numbers::pi / data.satellites[satellite].meanMotion;
        double least = separationArcsec(s.places[0][satellite]);
        double greatest = least;
        for (const SatellitesOnSky& places : s.places) {
            least = std::min(least, separationArcsec(places[satellite]));
            greatest = std::max(greatest, separationArcsec(places[satellite]));
        }
        // A span shorter than an orbit may show only part of the variation, so the extremes are
        // widened over one whole orbit centred on it.
        if (period > span.to - span.from) {
            sampleSeparations(sky, satellite, middle - period / 2, middle + period / 2, step,
                              [&](double separation) {
                                  least = std::min(least, separation);
                                  greatest = std::max(greatest, separation);
                              });
        }
        // The limit is relative: 19.5" to 20.0" varies by 0.5", under 5% of 20.0" (1.0"), and
        // counts as face on; 12.0" to 20.0" does not.
        if (greatest - least < faceOnVariation * greatest) {
            found.faceOn.push_back({satellite, least, greatest});
            continue;
        }
        for (std::size_t k = 1; k + 1 < s.times.size(); ++k) {
            const double here = separationArcsec(s.places[k][satellite]);
            // Strict on the left only, so a flat top gives one maximum: in 10, 12, 12, 11 the
            // first 12 passes and the second fails.
            if (!(here > separationArcsec(s.places[k - 1][satellite]) &&
                  here >= separationArcsec(s.places[k + 1][satellite])))
                continue;
            const auto separation = [&](double t) {
                return separationArcsec(sky.at(t, satellite));
            };
            const double t =
                goldenSectionMaximum(separation, s.times[k - 1], s.times[k + 1], secondDays);
            // The outermost brackets touch the span's ends, and an instant landing on an end is
            // not counted as inside.
            if (t > span.from && t < span.to) {
                found.maxima.push_back({satellite, momentOf(sky, satellite, t)});
            }
        }
    }
    return found;
}

const char* sideOfPositionAngle(double positionAngleDeg) {
    static const char* const sides[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    // The half-sector shift centres each direction on its sector: 350 becomes 12.5, index 0, N.
    // The inner fmod keeps the sign of a negative angle, so 360 is added and reduced again: -30
    // becomes 352.5, index 7, NW.
    const double turned = std::fmod(std::fmod(positionAngleDeg + 22.5, 360) + 360, 360);
    return sides[std::min(7, static_cast<int>(turned / 45))];
}

}  // namespace uf
