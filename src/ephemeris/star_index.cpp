#include "ephemeris/star_index.h"

#include <algorithm>
#include <cmath>

#include "geometry/angles.h"

namespace uf {
namespace {
constexpr int bandCount = 7200;  // 180 degrees of declination in bands of 0.025
constexpr double wholeTableDeg = 30;
// A band whose stars are faster, or whose epochs are farther from the median, is looked at
// apart from the bands near the place.
constexpr double wideRateRadPerYear = 1 / 3600.0 / degPerRad;  // 1"/yr
constexpr double wideEpochYears = 100;

int bandOf(double decDeg) {
    // Clamped before the conversion, so that any declination (a reach beyond the poles) has a
    // band.
    const double band = std::floor((decDeg + 90) / bandHeightDeg);
    if (!(band >= 0))
        return 0;
    return band >= bandCount - 1 ? bandCount - 1 : static_cast<int>(band);
}

// The farthest (radians) a star of rate rate (radians per year) and an epoch between minEpoch
// and maxEpoch has moved from its filed place by year.
double driftBy(double rate, double minEpoch, double maxEpoch, double year) {
    return rate * std::max(std::fabs(year - minEpoch), std::fabs(year - maxEpoch));
}

// Right ascension and declination (degrees) of a direction vector.
std::pair<double, double> placeOf(const Vec3& v) {
    double ra = std::atan2(v.y, v.x) * degPerRad;
    if (ra < 0)
        ra += 360;
    return {ra, std::atan2(v.z, std::hypot(v.x, v.y)) * degPerRad};
}

}  // namespace

StarIndex buildStarIndex(std::vector<StarDirection> stars) {
    struct Filed {
        int band;
        double ra;
        std::uint32_t at;
    };
    std::vector<Filed> filed;
    filed.reserve(stars.size());
    StarIndex index;
    index.minEpochYear = stars.empty() ? 2000 : stars[0].epochYear;
    index.maxEpochYear = index.minEpochYear;
    for (std::uint32_t i = 0; i < stars.size(); ++i) {
        const StarDirection& s = stars[i];
        const auto [ra, dec] = placeOf(s.atEpoch);
        filed.push_back({bandOf(dec), ra, i});
        const Vec3& r = s.perYear;
        index.maxRateRadPerYear =
            std::max(index.maxRateRadPerYear, std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z));
        index.minEpochYear = std::min(index.minEpochYear, s.epochYear);
        index.maxEpochYear = std::max(index.maxEpochYear, s.epochYear);
    }
    std::stable_sort(filed.begin(), filed.end(), [](const Filed& a, const Filed& b) {
        return a.band != b.band ? a.band < b.band : a.ra < b.ra;
    });
    index.stars.reserve(stars.size());
    index.raDeg.reserve(stars.size());
    index.bandStart.assign(bandCount + 1, 0);
    index.bandRateRadPerYear.assign(bandCount, 0);
    index.bandMinEpochYear.assign(bandCount, index.minEpochYear);
    index.bandMaxEpochYear.assign(bandCount, index.minEpochYear);
    for (const Filed& f : filed) {
        const StarDirection& s = stars[f.at];
        const Vec3& r = s.perYear;
        const bool first = index.bandStart[f.band + 1] == 0;
        index.bandRateRadPerYear[f.band] = std::max(index.bandRateRadPerYear[f.band],
                                                    std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z));
        index.bandMinEpochYear[f.band] =
            first ? s.epochYear : std::min(index.bandMinEpochYear[f.band], s.epochYear);
        index.bandMaxEpochYear[f.band] =
            first ? s.epochYear : std::max(index.bandMaxEpochYear[f.band], s.epochYear);
        index.stars.push_back(s);
        index.raDeg.push_back(f.ra);
        index.bandStart[f.band + 1] += 1;
    }
    for (int b = 0; b < bandCount; ++b)
        index.bandStart[b + 1] += index.bandStart[b];

    std::vector<double> epochs(index.stars.size());
    for (std::size_t i = 0; i < epochs.size(); ++i)
        epochs[i] = index.stars[i].epochYear;
    const auto middle = epochs.begin() + static_cast<std::ptrdiff_t>(epochs.size() / 2);
    std::nth_element(epochs.begin(), middle, epochs.end());
    const double medianEpoch = epochs.empty() ? index.minEpochYear : *middle;
    index.bandIsWide.assign(bandCount, 0);
    index.nearMinEpochYear = index.nearMaxEpochYear = medianEpoch;
    for (int b = 0; b < bandCount; ++b) {
        if (index.bandStart[b] == index.bandStart[b + 1])
            continue;
        const bool wide = !(index.bandRateRadPerYear[b] <= wideRateRadPerYear) ||
                          !(index.bandMinEpochYear[b] >= medianEpoch - wideEpochYears) ||
                          !(index.bandMaxEpochYear[b] <= medianEpoch + wideEpochYears);
        if (wide) {
            index.bandIsWide[b] = 1;
            index.wideBands.push_back(static_cast<std::uint32_t>(b));
        } else {
            index.nearRateRadPerYear =
                std::max(index.nearRateRadPerYear, index.bandRateRadPerYear[b]);
            index.nearMinEpochYear = std::min(index.nearMinEpochYear, index.bandMinEpochYear[b]);
            index.nearMaxEpochYear = std::max(index.nearMaxEpochYear, index.bandMaxEpochYear[b]);
        }
    }
    return index;
}

void starRangesNear(const StarIndex& index, double raDeg, double decDeg, double radiusRad,
                    double year, std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges) {
    ranges.clear();
    const auto total = static_cast<std::uint32_t>(index.stars.size());
    if (!(radiusRad * degPerRad < wholeTableDeg) || !std::isfinite(raDeg) ||
        !std::isfinite(decDeg) || !std::isfinite(year)) {
        ranges.emplace_back(0, total);
        return;
    }
    // The ranges of band b that can hold such a star.
    const auto visit = [&](int b) {
        const std::uint32_t first = index.bandStart[b], last = index.bandStart[b + 1];
        if (first == last)
            return;
        // How far from the place this band's stars can be filed and still be within the angle.
        const double reach =
            (radiusRad + driftBy(index.bandRateRadPerYear[b], index.bandMinEpochYear[b],
                                 index.bandMaxEpochYear[b], year)) *
                degPerRad +
            1e-6;
        const double low = decDeg - reach, high = decDeg + reach;
        if (b < bandOf(low) || b > bandOf(high))
            return;
        // Half the width in right ascension of the cap at its widest declination.
        const double widest = std::max(std::fabs(low), std::fabs(high));
        const double halfWidth = widest >= 89 ? 360 : reach / std::cos(widest / degPerRad);
        if (!(reach < wholeTableDeg) || halfWidth >= 180) {
            ranges.emplace_back(first, last);
            return;
        }
        const auto begin = index.raDeg.begin();
        // The interval of right ascension, split where it crosses 0h.
        const auto add = [&](double from, double to) {
            const auto a = std::lower_bound(begin + first, begin + last, from);
            const auto z = std::upper_bound(a, begin + last, to);
            if (a != z)
                ranges.emplace_back(static_cast<std::uint32_t>(a - begin),
                                    static_cast<std::uint32_t>(z - begin));
        };
        const double from = raDeg - halfWidth, to = raDeg + halfWidth;
        if (from < 0) {
            add(from + 360, 360);
            add(0, to);
        } else if (to >= 360) {
            add(from, 360);
            add(0, to - 360);
        } else {
            add(from, to);
        }
    };
    // The bands near the place, within the farthest their stars have moved, and the wide bands,
    // all in band order (so the ranges are in the table's order).
    const double nearReach = (radiusRad + driftBy(index.nearRateRadPerYear, index.nearMinEpochYear,
                                                  index.nearMaxEpochYear, year)) *
                                 degPerRad +
                             1e-6;
    const int lastNear = bandOf(decDeg + nearReach);
    std::size_t w = 0;
    for (int b = bandOf(decDeg - nearReach); b <= lastNear; ++b) {
        for (; w < index.wideBands.size() && static_cast<int>(index.wideBands[w]) < b; ++w)
            visit(static_cast<int>(index.wideBands[w]));
        if (index.bandIsWide[b] == 0)
            visit(b);
    }
    for (; w < index.wideBands.size(); ++w)
        visit(static_cast<int>(index.wideBands[w]));
}

}  // namespace uf
