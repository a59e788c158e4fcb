// Fuzzer: the star file's reader and the index of its stars.
//
// The first eight bytes choose a place, an angle and a year to look from; the rest is the text
// of a star file. The reader must refuse it with one line naming the file and holding no
// control character, or give stars within the ranges it promises. The index of those stars
// must give, for the place, ranges that hold every star within the angle in that year, each
// star once.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/star_file.h"
#include "ephemeris/star_index.h"
#include "fuzz/fuzz_failure.h"

namespace {

constexpr const char* name = "star reader";
constexpr double radPerDeg = std::numbers::pi / 180;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8)
        return 0;
    const double ra = (data[0] | data[1] << 8) * (360.0 / 65536);
    const double dec = (data[2] | data[3] << 8) * (180.0 / 65535) - 90;
    const double radiusDeg = (data[4] | data[5] << 8) * (5.0 / 65535);
    const double year = 1000 + (data[6] | data[7] << 8) * (2000.0 / 65535);
    const std::string_view text(reinterpret_cast<const char*>(data + 8), size - 8);
    std::vector<uf::CatalogueStar> stars;
    std::string error;
    if (!uf::parseStarCsv(text, "stars.csv", stars, error)) {
        if (error.rfind("stars.csv line ", 0) != 0)
            uf::fuzz::failure(name, "an error that does not name the file and line");
        for (char c : error)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                uf::fuzz::failure(name, "a control character in an error");
        return 0;
    }
    for (const uf::CatalogueStar& s : stars) {
        if (!(s.raDeg >= 0 && s.raDeg <= 360) || !(s.decDeg >= -90 && s.decDeg <= 90) ||
            !std::isfinite(s.magnitude) || !(s.epochYear >= 1000 && s.epochYear <= 3000) ||
            !(std::hypot(s.pmRaMasPerYear, s.pmDecMasPerYear) <= 20000))
            uf::fuzz::failure(name, "a star outside the ranges the reader promises");
    }
    const uf::StarIndex index = uf::buildStarIndex(uf::starDirections(stars));
    if (index.stars.size() != stars.size())
        uf::fuzz::failure(name, "the index lost stars");
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    uf::starRangesNear(index, ra, dec, radiusDeg * radPerDeg, year, ranges);
    std::set<std::uint32_t> given;
    for (const auto& [first, last] : ranges) {
        if (first > last || last > index.stars.size())
            uf::fuzz::failure(name, "a range outside the index");
        for (std::uint32_t i = first; i < last; ++i)
            if (!given.insert(i).second)
                uf::fuzz::failure(name, "a star in two ranges");
    }
    const uf::Vec3 c{std::cos(dec * radPerDeg) * std::cos(ra * radPerDeg),
                     std::cos(dec * radPerDeg) * std::sin(ra * radPerDeg),
                     std::sin(dec * radPerDeg)};
    for (std::uint32_t i = 0; i < index.stars.size(); ++i) {
        const uf::Vec3 p = uf::starDirectionAt(index.stars[i], year);
        const double n = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        const double cosine = (p.x * c.x + p.y * c.y + p.z * c.z) / n;
        // A hair inside the angle, so that rounding at its edge is no finding.
        if (cosine >= std::cos(radiusDeg * radPerDeg * (1 - 1e-9)) && given.count(i) == 0)
            uf::fuzz::failure(name, "a star within the angle missing from the ranges");
    }
    return 0;
}
