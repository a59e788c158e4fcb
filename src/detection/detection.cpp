#include "detection/detection.h"

// sep.h declares C functions without extern "C".
extern "C" {
#include <sep.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace uf {
namespace {

using std::numbers::pi;
constexpr double fwhmPerSigma = 2.3548200450309493;

// The image with its gaps marked, NaN pixels set to 0 in values.
struct Frame {
    int w = 0, h = 0;
    std::vector<float> values;
    std::vector<std::uint8_t> gap;  // 1 where the image has no value
    float at(int x, int y) const { return values[static_cast<std::size_t>(y) * w + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

// Bilinear value at (x, y); false where a corner falls outside or in a gap.
bool sample(const Frame& f, double x, double y, double& value) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    if (x0 < 0 || y0 < 0 || x0 + 1 >= f.w || y0 + 1 >= f.h)
        return false;
    const std::size_t i = static_cast<std::size_t>(y0) * f.w + x0;
    if (f.gap[i] | f.gap[i + 1] | f.gap[i + f.w] | f.gap[i + f.w + 1])
        return false;
    const double fx = x - x0, fy = y - y0;
    value = (f.values[i] * (1 - fx) + f.values[i + 1] * fx) * (1 - fy) +
            (f.values[i + f.w] * (1 - fx) + f.values[i + f.w + 1] * fx) * fy;
    return true;
}

double median(std::vector<double>& values) {
    if (values.empty())
        return 0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The sky's level and spread from a sample of the image: median and 1.4826 x MAD.
void skyLevel(const Frame& f, double& level, double& spread) {
    std::vector<double> values;
    const std::size_t count = f.values.size();
    const std::size_t step = std::max<std::size_t>(1, count / 200000);
    for (std::size_t i = 0; i < count; i += step)
        if (!f.gap[i])
            values.push_back(f.values[i]);
    level = median(values);
    for (double& v : values)
        v = std::fabs(v - level);
    spread = 1.4826 * median(values);
    if (!(spread > 0))
        spread = 1;
}

// The planet: the 8x8 block of the largest sum, the brightest pixel near it, the pixels above
// half its height joined to it, and the centre that makes the ring around the core most
// symmetric under a turn of 180 degrees.
bool findPlanet(const Frame& f, double sky, const std::optional<PlanetSeed>& seed,
                PlanetInImage& planet, double& peak, std::vector<PlanetSeed>& candidates) {
    const int bw = (f.w + 7) / 8, bh = (f.h + 7) / 8;
    std::vector<double> blocks(static_cast<std::size_t>(bw) * bh, 0.0);
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x)
            blocks[static_cast<std::size_t>(y / 8) * bw + x / 8] += f.at(x, y) - sky;
    if (seed) {
        // Only the blocks that reach within the seed's radius of it.
        for (int by = 0; by < bh; ++by)
            for (int bx = 0; bx < bw; ++bx)
                if (std::hypot(bx * 8 + 3.5 - seed->x, by * 8 + 3.5 - seed->y) > seed->radius + 6)
                    blocks[static_cast<std::size_t>(by) * bw + bx] =
                        -std::numeric_limits<double>::infinity();
    }
    const std::size_t best =
        static_cast<std::size_t>(std::max_element(blocks.begin(), blocks.end()) - blocks.begin());
    if (!std::isfinite(blocks[best]))
        return false;
    // The other bright compact things: blocks brighter than their eight neighbours and than a
    // tenth of the brightest, 4 blocks or more from it, the three brightest.
    candidates.clear();
    for (int by = 1; by + 1 < bh; ++by)
        for (int bx = 1; bx + 1 < bw; ++bx) {
            const double v = blocks[static_cast<std::size_t>(by) * bw + bx];
            if (!(v > 0.1 * blocks[best]) ||
                std::hypot(bx - static_cast<int>(best % bw), by - static_cast<int>(best / bw)) < 4)
                continue;
            bool highest = true;
            for (int j = -1; j <= 1 && highest; ++j)
                for (int i = -1; i <= 1; ++i)
                    if ((i != 0 || j != 0) &&
                        blocks[static_cast<std::size_t>(by + j) * bw + bx + i] >= v)
                        highest = false;
            if (highest)
                candidates.push_back({bx * 8 + 3.5, by * 8 + 3.5, v});
        }
    std::sort(candidates.begin(), candidates.end(),
              [](const PlanetSeed& a, const PlanetSeed& b) { return a.radius > b.radius; });
    if (candidates.size() > 3)
        candidates.resize(3);
    for (PlanetSeed& c : candidates)
        c.radius = 8;
    const int bx = static_cast<int>(best % bw) * 8, by = static_cast<int>(best / bw) * 8;
    int px = bx, py = by;
    peak = -std::numeric_limits<double>::infinity();
    for (int y = std::max(0, by - 8); y < std::min(f.h, by + 16); ++y)
        for (int x = std::max(0, bx - 8); x < std::min(f.w, bx + 16); ++x)
            if (!f.gap[static_cast<std::size_t>(y) * f.w + x] && f.at(x, y) > peak) {
                peak = f.at(x, y);
                px = x;
                py = y;
            }
    if (!(peak > sky))
        return false;
    const double half = sky + 0.5 * (peak - sky);
    std::vector<bool> seen(f.values.size(), false);
    std::vector<std::pair<int, int>> stack{{px, py}};
    seen[static_cast<std::size_t>(py) * f.w + px] = true;
    double sw = 0, sx = 0, sy = 0;
    long count = 0, flat = 0;
    while (!stack.empty() && count < 4'000'000) {
        auto [x, y] = stack.back();
        stack.pop_back();
        const double v = f.at(x, y);
        const double weight = v - half;
        sw += weight;
        sx += weight * x;
        sy += weight * y;
        ++count;
        if (v >= 0.99 * peak)
            ++flat;
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            if (!f.inside(nx, ny))
                continue;
            const std::size_t i = static_cast<std::size_t>(ny) * f.w + nx;
            if (seen[i] || f.gap[i] || f.values[i] < half)
                continue;
            seen[i] = true;
            stack.push_back({nx, ny});
        }
    }
    planet.saturated = flat >= 4;
    planet.coreRadius = std::sqrt(count / pi);
    double cx = sw > 0 ? sx / sw : px, cy = sw > 0 ? sy / sw : py;

    // The ring from the core's edge outward, compared with itself turned about (cx, cy).
    const double inner = planet.coreRadius * 0.7;
    const double outer = std::min(planet.coreRadius * 3 + 6, planet.coreRadius + 60);
    std::vector<std::pair<int, int>> ring;
    for (int y = static_cast<int>(cy - outer); y <= static_cast<int>(cy + outer); ++y)
        for (int x = static_cast<int>(cx - outer); x <= static_cast<int>(cx + outer); ++x) {
            const double r = std::hypot(x - cx, y - cy);
            if (r >= inner && r <= outer && f.inside(x, y) &&
                !f.gap[static_cast<std::size_t>(y) * f.w + x])
                ring.push_back({x, y});
        }
    auto asymmetry = [&](double ox, double oy) {
        double sum = 0;
        long used = 0;
        for (auto [x, y] : ring) {
            double turned = 0;
            if (!sample(f, 2 * ox - x, 2 * oy - y, turned))
                continue;
            sum += std::fabs(f.at(x, y) - turned);
            ++used;
        }
        return used > 0 ? sum / used : std::numeric_limits<double>::infinity();
    };
    for (double step : {0.25, 0.05, 0.01}) {
        double bestX = cx, bestY = cy, bestCost = asymmetry(cx, cy);
        for (int j = -6; j <= 6; ++j)
            for (int i = -6; i <= 6; ++i) {
                const double cost = asymmetry(cx + i * step, cy + j * step);
                if (cost < bestCost) {
                    bestCost = cost;
                    bestX = cx + i * step;
                    bestY = cy + j * step;
                }
            }
        cx = bestX;
        cy = bestY;
    }
    planet.x = cx;
    planet.y = cy;
    // Its light: the sum above the sky out to twice the core's radius and 4 pixels more.
    const double apertureRadius = 2 * planet.coreRadius + 4;
    planet.flux = 0;
    for (int y = std::max(0, static_cast<int>(cy - apertureRadius));
         y <= std::min(f.h - 1, static_cast<int>(cy + apertureRadius)); ++y)
        for (int x = std::max(0, static_cast<int>(cx - apertureRadius));
             x <= std::min(f.w - 1, static_cast<int>(cx + apertureRadius)); ++x)
            if (std::hypot(x - cx, y - cy) <= apertureRadius)
                planet.flux += f.at(x, y) - sky;

    // The glare: out to where the median of rings falls below the sky's spread.
    double sigma = 0, level = 0;
    skyLevel(f, level, sigma);
    double r = planet.coreRadius + 2;
    const double limit = std::hypot(f.w, f.h);
    for (; r < limit; r += 2) {
        std::vector<double> ringValues;
        const int n = static_cast<int>(std::clamp(2 * pi * r / 2, 16.0, 720.0));
        for (int k = 0; k < n; ++k) {
            double v = 0;
            if (sample(f, cx + r * std::cos(2 * pi * k / n), cy + r * std::sin(2 * pi * k / n), v))
                ringValues.push_back(v - level);
        }
        if (ringValues.size() < 8)
            break;
        if (median(ringValues) < 0.5 * sigma)
            break;
    }
    planet.glareRadius = r * 1.3 + 5;
    return true;
}

// The pixels the planet's profile and spikes are measured without: the gaps, and the clipped
// pixels of a saturated planet (95 % of its peak or more).
struct Unmeasured {
    const Frame& f;
    bool saturated = false;
    double peak = 0;
    bool operator[](std::size_t i) const {
        return f.gap[i] || (saturated && f.values[i] >= 0.95 * peak);
    }
};

// The planet's light as a function of the distance from its centre: the median and spread
// (1.4826 x MAD) of the pixels in rings 1 pixel wide, gaps and clipped pixels left out.
struct Profile {
    std::vector<double> level;  // ring k holds the distances [k, k + 1)
    std::vector<double> spread;
    // The level at distance r, interpolated between the rings' middles.
    double at(double r) const {
        const double t = std::max(0.0, r - 0.5);
        const std::size_t k = std::min(level.size() - 1, static_cast<std::size_t>(t));
        if (k + 1 >= level.size())
            return level[k];
        const double u = t - static_cast<double>(k);
        return level[k] * (1 - u) + level[k + 1] * u;
    }
};

// Given the image, the planet's centre (cx, cy), the distance out to which to measure and the
// pixels to leave out (1 in skip); returns the profile, rings without pixels taking the level
// of the ring inside them.
Profile planetProfile(const Frame& f, double cx, double cy, double outer, const Unmeasured& skip) {
    const int rings = static_cast<int>(outer) + 1;
    std::vector<std::vector<double>> values(static_cast<std::size_t>(rings));
    const int x0 = std::max(0, static_cast<int>(cx - outer)),
              x1 = std::min(f.w - 1, static_cast<int>(cx + outer));
    const int y0 = std::max(0, static_cast<int>(cy - outer)),
              y1 = std::min(f.h - 1, static_cast<int>(cy + outer));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double r = std::hypot(x - cx, y - cy);
            const std::size_t i = static_cast<std::size_t>(y) * f.w + x;
            if (r < outer && !skip[i])
                values[static_cast<std::size_t>(r)].push_back(f.values[i]);
        }
    Profile profile;
    profile.level.assign(static_cast<std::size_t>(rings), 0.0);
    profile.spread.assign(static_cast<std::size_t>(rings), 0.0);
    for (std::size_t k = 0; k < values.size(); ++k) {
        std::vector<double>& ring = values[k];
        if (ring.size() < 3) {
            profile.level[k] = k > 0 ? profile.level[k - 1] : 0.0;
            profile.spread[k] = k > 0 ? profile.spread[k - 1] : 0.0;
            continue;
        }
        profile.level[k] = median(ring);
        for (double& v : ring)
            v = std::fabs(v - profile.level[k]);
        profile.spread[k] = 1.4826 * median(ring);
    }
    return profile;
}

// A diffraction spike: a ray from the planet's centre.
struct Spike {
    double angle = 0;   // radians, atan2 of (y, x) along the stored axes
    double length = 0;  // pixels from the centre out to where it sinks into the noise
};

// Given the image, the planet's centre, its profile (measured out to reach at least), the
// distances [inner, outer) to look in and the pixels to leave out; returns the rays along which the
// light stands above the profile at most distances: in bins of 1 degree, the median over the bin's
// pixels of their height above the profile in units of its spread, a spike where that median stands
// out from the bins' own spread (6 x 1.4826 MAD above their median, and half the spread at least),
// the direction refined by the heights of the bins beside it.
std::vector<Spike> findSpikes(const Frame& f, double cx, double cy, const Profile& profile,
                              double inner, double outer, double reach, const Unmeasured& skip) {
    constexpr int bins = 360;
    std::vector<std::vector<double>> heights(bins);
    const int x0 = std::max(0, static_cast<int>(cx - outer)),
              x1 = std::min(f.w - 1, static_cast<int>(cx + outer));
    const int y0 = std::max(0, static_cast<int>(cy - outer)),
              y1 = std::min(f.h - 1, static_cast<int>(cy + outer));
    auto binOf = [&](double angle) {
        return std::min(bins - 1, static_cast<int>((angle / (2 * pi) + 0.5) * bins));
    };
    auto heightAt = [&](int x, int y, double r) {
        const std::size_t k = std::min(profile.spread.size() - 1, static_cast<std::size_t>(r));
        const double spread = profile.spread[k] > 0 ? profile.spread[k] : 1.0;
        return (f.at(x, y) - profile.at(r)) / spread;
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double r = std::hypot(x - cx, y - cy);
            if (r < inner || r >= outer || skip[static_cast<std::size_t>(y) * f.w + x])
                continue;
            heights[static_cast<std::size_t>(binOf(std::atan2(y - cy, x - cx)))].push_back(
                heightAt(x, y, r));
        }
    std::vector<double> rise(bins, 0.0);
    std::vector<std::uint8_t> usable(bins, 0);
    std::vector<double> all;
    for (int b = 0; b < bins; ++b)
        if (heights[static_cast<std::size_t>(b)].size() >= 12) {
            rise[b] = median(heights[static_cast<std::size_t>(b)]);
            usable[b] = 1;
            all.push_back(rise[b]);
        }
    std::vector<Spike> spikes;
    if (all.size() < bins / 4)
        return spikes;
    const double middle = median(all);
    for (double& v : all)
        v = std::fabs(v - middle);
    const double threshold = middle + std::max(0.5, 6 * 1.4826 * median(all));
    for (int b = 0; b < bins; ++b) {
        const int before = (b + bins - 1) % bins, after = (b + 1) % bins;
        if (!usable[b] || rise[b] < threshold || rise[b] < rise[before] || rise[b] <= rise[after])
            continue;
        // The direction: the centroid of the bin and its neighbours' heights above the median.
        double sum = 0, weighted = 0;
        for (int k = -1; k <= 1; ++k) {
            const int n = (b + k + bins) % bins;
            const double h = usable[n] ? std::max(0.0, rise[n] - middle) : 0.0;
            sum += h;
            weighted += h * k;
        }
        Spike spike;
        spike.angle = ((b + 0.5 + weighted / sum) / bins - 0.5) * 2 * pi;
        // Its length: out in steps of 4 pixels until the light along it (the median of a
        // strip 3 pixels wide) stands less than half the profile's spread above the profile in
        // two steps running, then 8 pixels more.
        const double c = std::cos(spike.angle), s = std::sin(spike.angle);
        double end = inner;
        int faint = 0;
        for (double r = inner; r + 4 <= reach && faint < 2; r += 4) {
            std::vector<double> strip;
            for (double along = r; along < r + 4; along += 0.5)
                for (int across = -1; across <= 1; ++across) {
                    const int x = static_cast<int>(std::lround(cx + along * c - across * s));
                    const int y = static_cast<int>(std::lround(cy + along * s + across * c));
                    if (f.inside(x, y) && !skip[static_cast<std::size_t>(y) * f.w + x])
                        strip.push_back(heightAt(x, y, std::hypot(x - cx, y - cy)));
                }
            if (strip.size() < 6)
                break;
            if (median(strip) < 0.5) {
                ++faint;
                continue;
            }
            faint = 0;
            end = r + 4;
        }
        spike.length = end + 8;
        spikes.push_back(spike);
    }
    return spikes;
}

struct Catalog {
    sep_catalog* c = nullptr;
    ~Catalog() { sep_catalog_free(c); }
};
struct Background {
    sep_bkg* b = nullptr;
    ~Background() { sep_bkg_free(b); }
};

const float convolution[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};

int tileSize(int side) {
    return std::max(8, std::min(64, side));
}

}  // namespace

namespace {

// The image as detection reads it, or the reason it cannot: its gaps marked and filled with the
// sky's level (a median of a sample), so that no stage sees a NaN.
bool prepareFrame(const GreyImage& image, Frame& f, double& sky, double& spread,
                  std::string& problem) {
    if (image.width < 16 || image.height < 16) {
        problem = "the image is smaller than 16 x 16 pixels";
        return false;
    }
    f.w = image.width;
    f.h = image.height;
    f.values.assign(image.pixels.begin(), image.pixels.end());
    f.gap.assign(f.values.size(), 0);
    std::size_t gaps = 0;
    for (std::size_t i = 0; i < f.values.size(); ++i)
        if (!std::isfinite(f.values[i])) {
            f.values[i] = 0;
            f.gap[i] = 1;
            ++gaps;
        }
    if (gaps * 2 > f.values.size()) {
        problem = "more than half of the image has no value";
        return false;
    }
    skyLevel(f, sky, spread);
    for (std::size_t i = 0; i < f.values.size(); ++i)
        if (f.gap[i])
            f.values[i] = static_cast<float>(sky);
    return true;
}

// The pixels of a box about the planet, clipped to the frame.
struct Box {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    Box(const Frame& f, double cx, double cy, double reach)
        : x0(std::max(0, static_cast<int>(cx - reach))),
          x1(std::min(f.w - 1, static_cast<int>(cx + reach))),
          y0(std::max(0, static_cast<int>(cy - reach))),
          y1(std::min(f.h - 1, static_cast<int>(cy + reach))) {}
};

// The sky by SEP, the planet's glare and the gaps masked, and its noise in `noise`. False when
// SEP cannot measure it.
bool measureSky(const Frame& f, const PlanetInImage& planet, Background& background,
                std::vector<float>& noise) {
    std::vector<std::uint8_t> mask(f.gap);  // freed before the noise is made
    const double glare = planet.glareRadius;
    const Box box(f, planet.x, planet.y, glare);
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x)
            if (std::hypot(x - planet.x, y - planet.y) < glare)
                mask[static_cast<std::size_t>(y) * f.w + x] = 1;
    sep_image sepImage{const_cast<float*>(f.values.data()),
                       nullptr,
                       mask.data(),
                       nullptr,
                       SEP_TFLOAT,
                       0,
                       SEP_TBYTE,
                       0,
                       f.w,
                       f.h,
                       0.0,
                       SEP_NOISE_NONE,
                       1.0,
                       0.0};
    if (sep_background(&sepImage, tileSize(f.w), tileSize(f.h), 3, 3, 0.0, &background.b) != 0)
        return false;
    mask = {};
    noise.resize(f.values.size());
    sep_bkg_rmsarray(background.b, noise.data(), SEP_TFLOAT);
    return true;
}

// The pixels whose value for the extraction is not the image less the sky: those of the glare
// (in a box about it, NaN where a pixel keeps the image less the sky) and those of the spikes
// beyond it. Kept apart until every stage has read the image, then written over it.
struct Replaced {
    explicit Replaced(const Box& b)
        : box(b),
          inBox(static_cast<std::size_t>(std::max(0, b.x1 - b.x0 + 1)) *
                    static_cast<std::size_t>(std::max(0, b.y1 - b.y0 + 1)),
                std::numeric_limits<float>::quiet_NaN()) {}
    float& at(int x, int y) {
        return inBox[static_cast<std::size_t>(y - box.y0) * (box.x1 - box.x0 + 1) + (x - box.x0)];
    }
    Box box;
    std::vector<float> inBox;
    std::vector<std::pair<std::size_t, float>> beyond;  // pixel index, value
};

// Whether (x, y) lies on one of the spikes: within a narrow wedge along it, out to its length.
bool onSpike(const std::vector<Spike>& spikes, double cx, double cy, int x, int y) {
    const double dx = x - cx, dy = y - cy, r = std::hypot(dx, dy);
    for (const Spike& spike : spikes) {
        const double along = dx * std::cos(spike.angle) + dy * std::sin(spike.angle);
        const double across = -dx * std::sin(spike.angle) + dy * std::cos(spike.angle);
        if (along > 0 && along < spike.length && std::fabs(across) < 4.5 + 0.01 * r)
            return true;
    }
    return false;
}

// Within the glare: the image less itself turned 180 degrees about the planet in `work`, and the
// noise of that difference measured in cells of rings and sectors raising `noise`. Where the
// turned place leaves the image or falls in a gap, the planet's azimuthal median profile is taken
// off instead; there diffraction spikes are not cancelled, so narrow wedges along them are masked
// (1 in `mask`). Returns the number of pixels that took the profile.
std::size_t subtractPlanetLight(const Frame& f, const PlanetInImage& planet, double peak,
                                const Profile& profile, const std::vector<Spike>& spikes,
                                Replaced& work, std::vector<float>& noise,
                                std::vector<std::uint8_t>& mask) {
    const double cx = planet.x, cy = planet.y, glare = planet.glareRadius;
    const double core = planet.coreRadius + 3;
    const Box& box = work.box;
    std::size_t fallbackPixels = 0;
    // Cells of rings 6 pixels wide and sectors some 24 pixels long; a cell's noise is the median
    // of its own spread and its two neighbours' in the ring, so that a bright source filling
    // much of its cell does not raise the noise it is measured against.
    constexpr double ringWidth = 6;
    const int rings = static_cast<int>(glare / ringWidth) + 1;
    auto sectorsOf = [](int ring) {
        return static_cast<int>(std::clamp(2 * pi * (ring * ringWidth + 3) / 24, 4.0, 64.0));
    };
    std::vector<int> firstCell(static_cast<std::size_t>(rings) + 1, 0);
    for (int k = 0; k < rings; ++k)
        firstCell[k + 1] = firstCell[k] + sectorsOf(k);
    // The cells of the profile's residuals follow those of the half-turn's.
    const int profileCells = firstCell[rings];
    std::vector<std::vector<double>> cells(static_cast<std::size_t>(2 * profileCells));
    // The cell of each pixel of the box about the glare, -1 outside the cells.
    const int boxWidth = box.x1 - box.x0 + 1;
    std::vector<int> cellOf(static_cast<std::size_t>(std::max(0, boxWidth)) *
                                static_cast<std::size_t>(std::max(0, box.y1 - box.y0 + 1)),
                            -1);
    auto boxIndex = [&](int x, int y) {
        return static_cast<std::size_t>(y - box.y0) * boxWidth + (x - box.x0);
    };
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x) {
            const double r = std::hypot(x - cx, y - cy);
            if (r >= glare)
                continue;
            const std::size_t i = static_cast<std::size_t>(y) * f.w + x;
            double turned = 0;
            const bool clipped = planet.saturated && f.values[i] >= 0.95 * peak;
            const bool turnedAway = !sample(f, 2 * cx - x, 2 * cy - y, turned);
            if (r < core || clipped || f.gap[i] ||
                (!turnedAway && planet.saturated && turned >= 0.95 * peak) ||
                (turnedAway && onSpike(spikes, cx, cy, x, y))) {
                mask[i] = 1;
                work.at(x, y) = 0;
                continue;
            }
            const float value =
                static_cast<float>(turnedAway ? f.values[i] - profile.at(r) : f.values[i] - turned);
            work.at(x, y) = value;
            fallbackPixels += turnedAway;
            const int ring = std::min(rings - 1, static_cast<int>(r / ringWidth));
            const int sectors = sectorsOf(ring);
            double angle = std::atan2(y - cy, x - cx) / (2 * pi) + 0.5;
            const int sector = std::min(sectors - 1, static_cast<int>(angle * sectors));
            const int cell = firstCell[ring] + sector + (turnedAway ? profileCells : 0);
            cellOf[boxIndex(x, y)] = cell;
            cells[static_cast<std::size_t>(cell)].push_back(value);
        }
    std::vector<float> cellNoise(cells.size(), 0.0f);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        std::vector<double>& values = cells[c];
        if (values.size() < 8)
            continue;
        const double middle = median(values);
        for (double& v : values)
            v = std::fabs(v - middle);
        cellNoise[c] = static_cast<float>(1.4826 * median(values));
    }
    std::vector<float> smoothNoise(cellNoise.size(), 0.0f);
    for (int kind : {0, profileCells})
        for (int ring = 0; ring < rings; ++ring) {
            const int sectors = sectorsOf(ring);
            for (int sector = 0; sector < sectors; ++sector) {
                float three[3];
                for (int k = -1; k <= 1; ++k)
                    three[k + 1] = cellNoise[static_cast<std::size_t>(
                        kind + firstCell[ring] + (sector + k + sectors) % sectors)];
                std::sort(three, three + 3);
                smoothNoise[static_cast<std::size_t>(kind + firstCell[ring] + sector)] = three[1];
            }
        }
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x) {
            const int cell = cellOf[boxIndex(x, y)];
            if (cell >= 0) {
                float& n = noise[static_cast<std::size_t>(y) * f.w + x];
                n = std::max(n, smoothNoise[static_cast<std::size_t>(cell)]);
            }
        }
    return fallbackPixels;
}

// The spikes beyond the glare: cancelled by the half-turn too where the turned place is in the
// image (the noise of a difference of two pixels), masked where it is not.
void cancelSpikesBeyondGlare(const Frame& f, const PlanetInImage& planet,
                             const std::vector<Spike>& spikes, Replaced& work,
                             std::vector<float>& noise, std::vector<std::uint8_t>& mask) {
    const double cx = planet.x, cy = planet.y, glare = planet.glareRadius;
    for (const Spike& spike : spikes) {
        if (spike.length <= glare)
            continue;
        const Box box(f, cx, cy, spike.length);
        for (int y = box.y0; y <= box.y1; ++y)
            for (int x = box.x0; x <= box.x1; ++x)
                if (!(std::hypot(x - cx, y - cy) < glare) && onSpike(spikes, cx, cy, x, y)) {
                    const std::size_t i = static_cast<std::size_t>(y) * f.w + x;
                    double turned = 0;
                    if (f.gap[i] || !sample(f, 2 * cx - x, 2 * cy - y, turned)) {
                        mask[i] = 1;
                        continue;
                    }
                    work.beyond.push_back({i, static_cast<float>(f.values[i] - turned)});
                    noise[i] *= static_cast<float>(std::sqrt(2.0));
                }
    }
}

// SEP's extraction on the image with the planet's light taken off, then each source's windowed
// centroid, its flux and SNR in an aperture of 1.5 FWHM, and its flags. The point spread comes
// from the well measured sources away from the planet. False when SEP cannot extract.
bool extractSources(sep_image& measured, const PlanetInImage& planet, double peakAboveSky,
                    Detection& result) {
    const double cx = planet.x, cy = planet.y, glare = planet.glareRadius;
    const double core = planet.coreRadius + 3;
    // SEP's stack of the pixels of the objects open at once, allocated whole: room for 64 rows'
    // worth first, and a quarter of the image when that overflows (a nebula, a frame of noise).
    sep_set_sub_object_limit(4096);
    const std::size_t pixels = static_cast<std::size_t>(measured.w) * measured.h;
    auto extract = [&](float threshold, int deblendThresholds, double deblendContrast, int clean,
                       Catalog& into) {
        for (const std::size_t stack : {std::max<std::size_t>(300000, 64 * measured.w),
                                        std::max<std::size_t>(300000, pixels / 4)}) {
            sep_set_extract_pixstack(stack);
            if (sep_extract(&measured, threshold, SEP_THRESH_REL, 5, convolution, 3, 3,
                            SEP_FILTER_CONV, deblendThresholds, deblendContrast, clean, 1.0,
                            &into.c) == 0)
                return true;
            sep_catalog_free(into.c);
            into.c = nullptr;
            if (stack >= pixels / 4)
                break;
        }
        return false;
    };
    // A crowded field: SEP's deblending and cleaning grow faster than the number of sources do
    // (300 000 sources of a 16-megapixel frame took minutes). The sources are first counted
    // without either; while there are more than the limit, the threshold is doubled, and the
    // note says so. A field crowded even at the highest threshold is refused.
    float threshold = 2.0f;
    for (int raised = 0;; ++raised) {
        Catalog count;
        if (!extract(threshold, 1, 1.0, 0, count) || count.c->nobj <= detectionSourceLimit)
            break;
        if (raised == 0)
            result.crowdedCount = count.c->nobj;
        if (raised == 5) {
            result.problem = "too crowded: " + std::to_string(result.crowdedCount) +
                             " sources, and " + std::to_string(count.c->nobj) + " above " +
                             std::to_string(static_cast<int>(threshold)) +
                             " times the noise (at most " + std::to_string(detectionSourceLimit) +
                             " are measured)";
            return false;
        }
        threshold *= 2;
    }
    result.thresholdSigma = threshold;
    Catalog catalog;
    if (!extract(threshold, 32, 0.005, 1, catalog))
        return false;
    const sep_catalog& c = *catalog.c;

    std::vector<double> sigmas;
    for (int k = 0; k < c.nobj; ++k) {
        const double r = std::hypot(c.x[k] - cx, c.y[k] - cy);
        if (c.flag[k] == 0 && r > glare && c.npix[k] >= 9 && c.peak[k] < 0.9 * peakAboveSky)
            sigmas.push_back(std::sqrt((c.x2[k] + c.y2[k]) / 2));
    }
    const double psfSigma = sigmas.size() >= 3 ? median(sigmas) : 1.3;
    result.fwhm = psfSigma * fwhmPerSigma;
    // The share of a star's light in its brightest pixel when it is centred on that pixel.
    const double centredShare = std::pow(std::erf(0.5 / (psfSigma * std::sqrt(2.0))), 2);

    for (int k = 0; k < c.nobj; ++k) {
        DetectedSource source;
        source.x = c.x[k];
        source.y = c.y[k];
        double wx = 0, wy = 0;
        int iterations = 0;
        short flag = 0;
        if (sep_windowed(&measured, c.x[k], c.y[k], psfSigma, 5, 0, &wx, &wy, &iterations, &flag) ==
                0 &&
            std::isfinite(wx) && std::isfinite(wy) && std::hypot(wx - c.x[k], wy - c.y[k]) < 2) {
            source.x = wx;
            source.y = wy;
        }
        const double r = std::hypot(source.x - cx, source.y - cy);
        if (r < core)
            continue;
        double sum = 0, error = 0, area = 0;
        short apertureFlag = 0;
        sep_sum_circle(&measured, source.x, source.y, std::max(2.0, 1.5 * result.fwhm), 0, 5, 0,
                       &sum, &error, &area, &apertureFlag);
        if (!(sum > 0) || !(error > 0))
            continue;
        source.flux = sum;
        source.snr = sum / error;
        // Hot pixels and cosmic rays: narrower than the point spread, or with a larger share of
        // the light in one pixel than a star centred on a pixel has (twice that, or more).
        const double width = std::sqrt((c.x2[k] + c.y2[k]) / 2);
        if (width < 0.55 * psfSigma || (c.tnpix[k] <= 4 && c.peak[k] > 0.5 * c.flux[k]) ||
            c.peak[k] > 2 * centredShare * sum)
            source.flags |= sourceHotPixel;
        if (c.flag[k] & SEP_OBJ_MERGED)
            source.flags |= sourceBlend;
        if (r < glare)
            source.flags |= sourceInGlare;
        if ((c.flag[k] & SEP_OBJ_TRUNC) || (apertureFlag & SEP_APER_HASMASKED))
            source.flags |= sourceAtEdge;
        result.sources.push_back(source);
    }
    std::sort(result.sources.begin(), result.sources.end(),
              [](const DetectedSource& a, const DetectedSource& b) { return a.flux > b.flux; });
    return true;
}

}  // namespace

Detection detectSources(const GreyImage& image, const std::optional<PlanetSeed>& seed) {
    Detection result;
    Frame f;
    double sky = 0, spread = 0;
    if (!prepareFrame(image, f, sky, spread, result.problem))
        return result;
    double peak = 0;
    if (!findPlanet(f, sky, seed, result.planet, peak, result.otherCandidates) ||
        !(peak - sky > 20 * spread)) {
        result.problem = seed
                             ? "no planet where it is sought: nothing there stands out from the sky"
                             : "no planet: nothing in the image stands out from the sky";
        return result;
    }
    const PlanetInImage& planet = result.planet;
    Background background;
    std::vector<float> noise;
    if (!measureSky(f, planet, background, noise)) {
        result.problem = "the sky's background cannot be measured";
        return result;
    }
    result.backgroundRms = sep_bkg_globalrms(background.b);

    // The planet's profile and spikes, measured without its clipped pixels.
    std::vector<std::uint8_t> mask(f.gap);
    const Unmeasured unmeasured{f, planet.saturated, peak};
    const double glare = planet.glareRadius, core = planet.coreRadius + 3;
    const double reach = std::min(2 * glare, std::hypot(f.w, f.h));
    const Profile profile = planetProfile(f, planet.x, planet.y, reach, unmeasured);
    const std::vector<Spike> spikes =
        findSpikes(f, planet.x, planet.y, profile, core, glare, reach, unmeasured);
    Replaced work(Box(f, planet.x, planet.y, glare));
    const std::size_t fallbackPixels =
        subtractPlanetLight(f, planet, peak, profile, spikes, work, noise, mask);
    cancelSpikesBeyondGlare(f, planet, spikes, work, noise, mask);
    // The image becomes what SEP extracts from: less the sky, the glare's and spikes' pixels
    // replaced.
    sep_bkg_subarray(background.b, f.values.data(), SEP_TFLOAT);
    for (int y = work.box.y0; y <= work.box.y1; ++y)
        for (int x = work.box.x0; x <= work.box.x1; ++x) {
            const float value = work.at(x, y);
            if (!std::isnan(value))
                f.values[static_cast<std::size_t>(y) * f.w + x] = value;
        }
    for (const auto& [i, value] : work.beyond)
        f.values[i] = value;
    work = Replaced(Box(f, 0, 0, -1));
    result.spikeAngles.reserve(spikes.size());
    for (const Spike& spike : spikes)
        result.spikeAngles.push_back(spike.angle);
    result.profileUsed = fallbackPixels > 0;
    // A masked pixel's noise is never zero (SEP divides by it).
    for (std::size_t i = 0; i < noise.size(); ++i)
        if (!(noise[i] > 0))
            noise[i] = static_cast<float>(result.backgroundRms > 0 ? result.backgroundRms : 1);

    sep_image measured{f.values.data(),
                       noise.data(),
                       mask.data(),
                       nullptr,
                       SEP_TFLOAT,
                       SEP_TFLOAT,
                       SEP_TBYTE,
                       0,
                       f.w,
                       f.h,
                       0.0,
                       SEP_NOISE_STDDEV,
                       1.0,
                       0.0};
    if (!extractSources(measured, planet, peak - sky, result)) {
        if (result.problem.empty())
            result.problem = "the sources cannot be extracted (too many)";
        return result;
    }
    result.found = true;
    return result;
}

int extractOnly(const GreyImage& image) {
    std::vector<float> values(image.pixels.begin(), image.pixels.end());
    sep_image sepImage{values.data(), nullptr,      nullptr, nullptr,        SEP_TFLOAT, 0,  0, 0,
                       image.width,   image.height, 0.0,     SEP_NOISE_NONE, 1.0,        0.0};
    Background background;
    if (sep_background(&sepImage, tileSize(image.width), tileSize(image.height), 3, 3, 0.0,
                       &background.b) != 0)
        return -1;
    sep_bkg_subarray(background.b, values.data(), SEP_TFLOAT);
    sepImage.noiseval = sep_bkg_globalrms(background.b);
    sepImage.noise_type = SEP_NOISE_STDDEV;
    sep_set_extract_pixstack(std::max<std::size_t>(300000, values.size() / 4));
    sep_set_sub_object_limit(4096);
    Catalog catalog;
    if (sep_extract(&sepImage, 2.0f, SEP_THRESH_REL, 5, convolution, 3, 3, SEP_FILTER_CONV, 32,
                    0.005, 1, 1.0, &catalog.c) != 0)
        return -1;
    return catalog.c->nobj;
}

}  // namespace uf
