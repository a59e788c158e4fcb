#include "ephemeris/star_index.h"

#include <algorithm>
#include <cmath>

#include "geometry/angles.h"

namespace uf {
namespace {
constexpr int bandCount = 7200;  // 180 degrees of declination in bands of 0.025
constexpr double wholeTableDeg = 30;

int bandOf(double decDeg) {
    const int band = static_cast<int>(std::floor((decDeg + 90) / bandHeightDeg));
    return std::clamp(band, 0, bandCount - 1);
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
    for (const Filed& f : filed) {
        index.stars.push_back(stars[f.at]);
        index.raDeg.push_back(f.ra);
        index.bandStart[f.band + 1] += 1;
    }
    for (int b = 0; b < bandCount; ++b)
        index.bandStart[b + 1] += index.bandStart[b];
    return index;
}

void starRangesNear(const StarIndex& index, double raDeg, double decDeg, double radiusRad,
                    double year, std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges) {
    ranges.clear();
    const auto total = static_cast<std::uint32_t>(index.stars.size());
    // The farthest a star has moved from its filed place by this year.
    const double years =
        std::max(std::fabs(year - index.minEpochYear), std::fabs(year - index.maxEpochYear));
    const double reach = (radiusRad + index.maxRateRadPerYear * years) * degPerRad + 1e-6;
    if (!(reach < wholeTableDeg) || !std::isfinite(raDeg) || !std::isfinite(decDeg)) {
        ranges.emplace_back(0, total);
        return;
    }
    const double low = decDeg - reach, high = decDeg + reach;
    // Half the width in right ascension of the cap at its widest declination.
    const double widest = std::max(std::fabs(low), std::fabs(high));
    const double halfWidth = widest >= 89 ? 360 : reach / std::cos(widest / degPerRad);
    for (int b = bandOf(low); b <= bandOf(high); ++b) {
        const std::uint32_t first = index.bandStart[b], last = index.bandStart[b + 1];
        if (first == last)
            continue;
        if (halfWidth >= 180) {
            ranges.emplace_back(first, last);
            continue;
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
    }
}

}  // namespace uf
