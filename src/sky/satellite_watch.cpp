#include "sky/satellite_watch.h"

#include <algorithm>
#include <cmath>

#include "numbers/extremum_search.h"

namespace uf {
namespace {

constexpr double secondDays = 1.0 / 86400;

// The satellites at instants from `from` to `to` at most `step` apart, both ends included.
struct Samples {
    std::vector<double> times;
    std::vector<SatellitesOnSky> places;
};

Samples sample(SatelliteSky& sky, double from, double to, double step) {
    Samples s;
    const long count = std::max(1L, static_cast<long>(std::ceil((to - from) / step)));
    for (long k = 0; k <= count; ++k) {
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
            if (separationArcsec(moment.place) > bestSeparation[moon]) {
                bestSeparation[moon] = separationArcsec(moment.place);
                best[moon] = moment;
            }
        }
    }
    return best;
}

std::vector<Elongation> greatestElongations(SatelliteSky& sky, const TimeSpan& span) {
    const Samples s = sample(sky, span.from, span.to, 20.0 / 1440);
    std::vector<Elongation> found;
    for (int moon = 0; moon < moonCount; ++moon) {
        for (std::size_t k = 1; k + 1 < s.times.size(); ++k) {
            for (const bool east : {true, false}) {
                const double sign = east ? 1 : -1;
                const double here = sign * s.places[k][moon].eastArcsec;
                if (!(here > sign * s.places[k - 1][moon].eastArcsec &&
                      here >= sign * s.places[k + 1][moon].eastArcsec))
                    continue;
                const auto offset = [&](double t) { return sign * sky.at(t)[moon].eastArcsec; };
                const double t =
                    goldenSectionMaximum(offset, s.times[k - 1], s.times[k + 1], secondDays);
                if (t > span.from && t < span.to) {
                    found.push_back({moon, east, momentOf(sky, moon, t)});
                }
            }
        }
    }
    return found;
}

}  // namespace uf
