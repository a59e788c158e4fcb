#include "identify/identify.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "geometry/angles.h"

namespace uf {
namespace {

using Complex = std::complex<double>;
using std::numbers::pi;

// Sources of this SNR or more may anchor a hypothesis and count for the density of sources.
constexpr double anchorSnr = 5;
// The brightest sources tried as anchors.
constexpr std::size_t anchorCount = 40;
// A body matches a source within this many pixels once the map is refined.
constexpr double matchPixels = 2.0;
// Accepted: fewer expected chance matches as good as the best than this...
constexpr double acceptFalseMatches = 0.01;
// ...and every disagreeing hypothesis this many times less likely.
constexpr double rivalMargin = 100;

// A complex factor can scale and turn but not reflect, so a mirrored image has its y offset
// negated here first. The same factor form then serves both kinds of image.
Complex offsetOf(const SourcePoint& s, double x0, double y0, bool mirrored) {
    const Complex d(s.x - x0, s.y - y0);
    return mirrored ? std::conj(d) : d;
}

// One candidate map, sky offset = a times pixel offset from (x0, y0), the offset conjugated first
// when mirrored. The modulus of a is arc seconds per pixel and its argument is the rotation. The
// matching fields describe the latest match() call, so they are out of step with the map between a
// refine() and the next match().
struct Hypothesis {
    Complex a;
    bool mirrored = false;
    double x0 = 0, y0 = 0;
    std::vector<int> sourceOfBody;  // per body, -1 when unmatched
    int matched = 0;
    // Bodies the map puts inside the image and clear of the planet's core, matched or not.
    int visible = 0;
    // Stays infinite until scored, which has to wait for the final number of hypotheses.
    double falseMatches = std::numeric_limits<double>::infinity();
};

class Fit {
  public:
    Fit(std::span<const SourcePoint> sources, std::span<const PredictedBody> bodies,
        const ImageExtent& extent)
        : sources_(sources), bodies_(bodies), extent_(extent) {
        for (const SourcePoint& s : sources)
            if (s.usable && s.snr >= anchorSnr)
                radii_.push_back(std::hypot(s.x - extent.planetX, s.y - extent.planetY));
        // density() finds its counts by binary search, which needs this order.
        std::sort(radii_.begin(), radii_.end());
    }

    // Matches every body for the map (a, mirrored) about (x0, y0): the nearest usable source
    // within tolerance(k) pixels, each source to one body at most (nearest pairs first).
    void match(Hypothesis& h, const std::vector<double>& tolerance) const {
        h.sourceOfBody.assign(bodies_.size(), -1);
        h.visible = 0;
        struct Pair {
            double distance;
            int body, source;
        };
        std::vector<Pair> pairs;
        for (std::size_t k = 0; k < bodies_.size(); ++k) {
            // Dividing by a undoes the map, and the conjugate comes after the division because the
            // forward map conjugates before multiplying.
            Complex q = Complex(bodies_[k].east, bodies_[k].north) / h.a;
            if (h.mirrored)
                q = std::conj(q);
            const double x = h.x0 + q.real(), y = h.y0 + q.imag();
            // A body outside the image by more than a pixel, or within 3 pixels of the core's
            // edge, could not be expected to show, so it neither matches nor counts as visible.
            if (x < -1 || y < -1 || x > extent_.width || y > extent_.height ||
                std::abs(q) < extent_.coreRadius + 3)
                continue;
            ++h.visible;
            for (std::size_t j = 0; j < sources_.size(); ++j) {
                if (!sources_[j].usable)
                    continue;
                const double d = std::hypot(sources_[j].x - x, sources_[j].y - y);
                if (d <= tolerance[k])
                    pairs.push_back({d, static_cast<int>(k), static_cast<int>(j)});
            }
        }
        // Nearest pairs are settled first. If body 1 lies 0.4 from source S, and body 2 lies 0.9
        // from S and 1.5 from T, then S goes to body 1, the 0.9 pair is skipped and body 2 gets T.
        std::sort(pairs.begin(), pairs.end(),
                  [](const Pair& p, const Pair& q) { return p.distance < q.distance; });
        std::vector<char> taken(sources_.size(), 0);
        h.matched = 0;
        for (const Pair& p : pairs) {
            if (h.sourceOfBody[p.body] >= 0 || taken[p.source])
                continue;
            h.sourceOfBody[p.body] = p.source;
            taken[p.source] = 1;
            ++h.matched;
        }
    }

    // The map that best carries the matched sources onto their bodies: scale and rotation, and
    // with three matches or more the planet's centre too (within 3 pixels of its measure).
    void refine(Hypothesis& h) const {
        std::vector<Complex> d, p;
        for (std::size_t k = 0; k < bodies_.size(); ++k)
            if (h.sourceOfBody[k] >= 0) {
                // Offsets are taken from the measured centre, not from h.x0 and h.y0, so a shift
                // found in one pass is not added to again in the next.
                d.push_back(offsetOf(sources_[h.sourceOfBody[k]], extent_.planetX, extent_.planetY,
                                     h.mirrored));
                p.push_back(Complex(bodies_[k].east, bodies_[k].north));
            }
        if (d.empty())
            return;
        Complex num = 0;
        double den = 0;
        // Least squares for p = a d through the fixed centre: a = sum(p conj d) / sum|d|^2. One
        // match with d = 2 and p = i gives 2i / 4 = 0.5i, half an arc second per pixel and a
        // quarter turn.
        for (std::size_t i = 0; i < d.size(); ++i) {
            num += p[i] * std::conj(d[i]);
            den += std::norm(d[i]);
        }
        h.x0 = extent_.planetX;
        h.y0 = extent_.planetY;
        if (den > 0)
            h.a = num / den;
        if (d.size() >= 3) {
            // p = a d + b by least squares.
            const double n = static_cast<double>(d.size());
            Complex md = 0, mp = 0;
            for (std::size_t i = 0; i < d.size(); ++i) {
                md += d[i] / n;
                mp += p[i] / n;
            }
            Complex sdp = 0;
            double sdd = 0;
            // Taking out the means separates the slope a from the constant b. Sources that
            // coincide give sdd = 0 and leave the fit through the measured centre in force.
            for (std::size_t i = 0; i < d.size(); ++i) {
                sdp += (p[i] - mp) * std::conj(d[i] - md);
                sdd += std::norm(d[i] - md);
            }
            if (sdd > 0) {
                const Complex a = sdp / sdd;
                const Complex b = mp - a * md;
                // b = -a t (mirrored: -a conj t), t the shift of the centre in pixels.
                Complex t = -b / a;
                if (h.mirrored)
                    t = std::conj(t);
                // A larger shift is taken as a sign of wrong matches, and the map through the
                // measured centre is kept.
                if (std::abs(t) <= 3) {
                    h.a = a;
                    h.x0 += t.real();
                    h.y0 += t.imag();
                }
            }
        }
    }

    // The largest distance, pixels, between a matched source and its body's place under the
    // hypothesis's map.
    double largestMiss(const Hypothesis& h) const {
        double largest = 0;
        for (std::size_t k = 0; k < bodies_.size(); ++k) {
            if (h.sourceOfBody[k] < 0)
                continue;
            Complex q = Complex(bodies_[k].east, bodies_[k].north) / h.a;
            if (h.mirrored)
                q = std::conj(q);
            const SourcePoint& s = sources_[static_cast<std::size_t>(h.sourceOfBody[k])];
            largest = std::max(largest, std::hypot(s.x - h.x0 - q.real(), s.y - h.y0 - q.imag()));
        }
        return largest;
    }

    // Sources per square pixel at a distance r from the planet (at least one source counted).
    double density(double r) const {
        // The ring from r / 1.5 to 1.5 r follows the crowding near the planet, where one average
        // over the image would not. Counting at least one source keeps an empty ring from making a
        // match there look impossible by chance.
        const double lo = r / 1.5, hi = r * 1.5;
        const auto count = std::upper_bound(radii_.begin(), radii_.end(), hi) -
                           std::lower_bound(radii_.begin(), radii_.end(), lo);
        const double area = pi * (hi * hi - lo * lo);
        return std::max<double>(1, static_cast<double>(count)) / area;
    }

    // The expected number of chance matches as good as h among `tried` hypotheses: the chance
    // that each matched body but one finds a source within matchPixels, the ways of choosing the
    // matched bodies, and the chance that the brightness order agrees. Infinite when a pair of
    // bodies a magnitude apart or more is matched in the wrong order of flux.
    double falseMatches(const Hypothesis& h, int tried) const {
        if (h.matched < 2)
            return std::numeric_limits<double>::infinity();
        std::vector<double> chances;
        for (std::size_t k = 0; k < bodies_.size(); ++k) {
            if (h.sourceOfBody[k] < 0)
                continue;
            const SourcePoint& s = sources_[h.sourceOfBody[k]];
            // The floor of 4 pixels keeps the ring's area from vanishing at the centre. With one
            // source counted, r = 4 gives a ring of about 90.8 square pixels and a chance of 12.57
            // / 90.8 = 0.14.
            const double r = std::max(4.0, std::hypot(s.x - h.x0, s.y - h.y0));
            chances.push_back(std::min(1.0, density(r) * pi * matchPixels * matchPixels));
        }
        // The most likely one is free: the fit can always place one body on one source.
        std::sort(chances.begin(), chances.end());
        double chance = 1;
        for (std::size_t i = 0; i + 1 < chances.size(); ++i)
            chance *= chances[i];
        // Ways of choosing which of the other visible bodies were matched.
        double ways = 1;
        // The binomial coefficient of chosen out of others, built factor by factor. With 5 visible
        // and 3 matched it is 4 over 2: 1 x 4 / 1 = 4, then 4 x 3 / 2 = 6.
        const int others = std::max(h.visible, h.matched) - 1, chosen = h.matched - 1;
        for (int i = 0; i < chosen; ++i)
            ways = ways * (others - i) / (i + 1);
        double brightness = 1;
        for (std::size_t k = 0; k < bodies_.size(); ++k)
            for (std::size_t l = k + 1; l < bodies_.size(); ++l) {
                if (h.sourceOfBody[k] < 0 || h.sourceOfBody[l] < 0 ||
                    std::fabs(bodies_[k].magnitude - bodies_[l].magnitude) < 1.0)
                    continue;
                // A smaller magnitude is a brighter body, so it should have the larger flux. Each
                // pair in the right order halves the expectation, as chance would get it right
                // half the time.
                const bool kBrighter = bodies_[k].magnitude < bodies_[l].magnitude;
                const bool kMore =
                    sources_[h.sourceOfBody[k]].flux > sources_[h.sourceOfBody[l]].flux;
                if (kBrighter != kMore)
                    return std::numeric_limits<double>::infinity();
                brightness *= 0.5;
            }
        // For example 200 tried, 6 ways, a chance of 1e-6 and one brightness pair give 200 x 6 x
        // 1e-6 x 0.5 = 0.0006, below acceptFalseMatches.
        return tried * ways * chance * brightness;
    }

    std::span<const SourcePoint> sources_;
    std::span<const PredictedBody> bodies_;
    ImageExtent extent_;
    // Distances from the measured planet centre of the usable sources at anchorSnr or above,
    // ascending.
    std::vector<double> radii_;
};

// Whether the hypothesis's orientation is the hint's: the same mirror, and the up direction
// within `tolerance` degrees.
bool agreesWith(const OrientationHint& hint, const Hypothesis& h, double toleranceDeg) {
    const PixelSkyMap map{h.x0, h.y0, h.a.real(), h.a.imag(), h.mirrored};
    if (hint.mirrored && shownMirrored(map, hint.firstRowAtTop) != *hint.mirrored)
        return false;
    if (!hint.upDeg)
        return true;
    const double turn = upPositionAngleDeg(map, hint.firstRowAtTop) - *hint.upDeg;
    return std::fabs(std::remainder(turn, 360.0)) <= toleranceDeg;
}

bool sameMap(const Hypothesis& a, const Hypothesis& b) {
    return a.mirrored == b.mirrored && std::abs(a.a / b.a - 1.0) < 0.02;
}

}  // namespace

// The mirror is applied before the factor; pixelOfSkyOffset() undoes the two steps in reverse
// order, so the pair must be changed together.
void skyOffsetOfPixel(const PixelSkyMap& map, double x, double y, double& east, double& north) {
    Complex d(x - map.x0, y - map.y0);
    if (map.mirrored)
        d = std::conj(d);
    const Complex p = Complex(map.aRe, map.aIm) * d;
    east = p.real();
    north = p.imag();
}

// Needs a map whose factor is not zero, since it divides by it.
void pixelOfSkyOffset(const PixelSkyMap& map, double east, double north, double& x, double& y) {
    Complex d = Complex(east, north) / Complex(map.aRe, map.aIm);
    if (map.mirrored)
        d = std::conj(d);
    x = map.x0 + d.real();
    y = map.y0 + d.imag();
}

double mapScale(const PixelSkyMap& map) {
    return std::hypot(map.aRe, map.aIm);
}

std::optional<PixelSkyMap> linearisedMap(double x0, double y0, const SkyOffset& atPixel,
                                         const SkyOffset& alongX, const SkyOffset& alongY) {
    // east + i north = a d (or a conj d): columns (ex, nx) and (ey, ny).
    const double ex = alongX.east - atPixel.east, nx = alongX.north - atPixel.north;
    const double ey = alongY.east - atPixel.east, ny = alongY.north - atPixel.north;
    const double det = ex * ny - ey * nx;
    if (!std::isfinite(det))
        return std::nullopt;
    return PixelSkyMap{x0, y0, ex, nx, det < 0};
}

double upPositionAngleDeg(const PixelSkyMap& map, bool firstRowAtTop) {
    double east = 0, north = 0;
    skyOffsetOfPixel(map, map.x0, map.y0 + (firstRowAtTop ? -1 : 1), east, north);
    double angle = std::atan2(east, north) * degPerRad;
    if (angle < 0)
        angle += 360;
    return angle;
}

bool shownMirrored(const PixelSkyMap& map, bool firstRowAtTop) {
    return map.mirrored == firstRowAtTop;
}

Identification identifyBySimilarity(std::span<const SourcePoint> sources,
                                    std::span<const PredictedBody> bodies,
                                    const ImageExtent& extent, const ScaleHint& hint,
                                    const OrientationHint& orientation) {
    Identification result;
    result.bodyOfSource.assign(sources.size(), -1);
    Fit fit(sources, bodies, extent);
    std::vector<int> anchors;
    for (std::size_t j = 0; j < sources.size() && anchors.size() < anchorCount; ++j)
        if (sources[j].usable && sources[j].snr >= anchorSnr)
            anchors.push_back(static_cast<int>(j));

    std::vector<Hypothesis> found;
    int tried = 0;
    for (bool mirrored : {false, true})
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const Complex p(bodies[i].east, bodies[i].north);
            if (std::abs(p) < 0.5)
                continue;
            for (int j : anchors) {
                const Complex d = offsetOf(sources[j], extent.planetX, extent.planetY, mirrored);
                if (std::abs(d) < 1)
                    continue;
                Hypothesis h;
                h.a = p / d;
                h.mirrored = mirrored;
                h.x0 = extent.planetX;
                h.y0 = extent.planetY;
                const double scale = std::abs(h.a);
                if (hint.arcsecPerPixel > 0
                        ? std::fabs(scale / hint.arcsecPerPixel - 1) > hint.tolerance
                        : (scale < 0.02 || scale > 30))
                    continue;
                if (!agreesWith(orientation, h, 2 * orientation.toleranceDeg))
                    continue;
                ++tried;
                // The anchor's error grows with the distance from the planet.
                std::vector<double> tolerance(bodies.size());
                for (std::size_t k = 0; k < bodies.size(); ++k)
                    tolerance[k] =
                        1.5 * (1 + std::abs(Complex(bodies[k].east, bodies[k].north) / h.a) /
                                       std::abs(d));
                fit.match(h, tolerance);
                if (h.matched < 2)
                    continue;
                const std::vector<double> tight(bodies.size(), matchPixels);
                for (int pass = 0; pass < 2; ++pass) {
                    fit.refine(h);
                    fit.match(h, tight);
                }
                if (h.matched >= 2 && agreesWith(orientation, h, orientation.toleranceDeg))
                    found.push_back(std::move(h));
            }
        }
    result.hypotheses = tried;
    int visibleMost = 0;
    for (Hypothesis& h : found) {
        h.falseMatches = fit.falseMatches(h, tried);
        visibleMost = std::max(visibleMost, h.visible);
    }
    if (found.empty()) {
        result.reason = "no two satellites fit the predicted pattern";
        return result;
    }
    const auto best = std::min_element(
        found.begin(), found.end(),
        [](const Hypothesis& a, const Hypothesis& b) { return a.falseMatches < b.falseMatches; });
    result.falseMatches = best->falseMatches;
    if (!(best->falseMatches < acceptFalseMatches)) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "the best fit (%d satellites) could be chance: %.2g false matches expected "
                      "among %d hypotheses",
                      best->matched, best->falseMatches, tried);
        result.reason = text;
        return result;
    }
    // The same sources read in the other mirror: a pattern nearly on one line through the
    // planet (or two satellites alone) fits both, and then the dots cannot tell the mirror.
    Hypothesis twin = *best;
    twin.mirrored = !best->mirrored;
    fit.refine(twin);
    if (fit.largestMiss(twin) <= matchPixels &&
        agreesWith(orientation, twin, orientation.toleranceDeg)) {
        result.reason =
            "the mirrored and the direct fit explain the dots equally well (the "
            "satellites nearly on one line through the planet): give --mirrored or "
            "--rotation";
        result.ambiguousMirror = true;
        return result;
    }
    for (const Hypothesis& h : found)
        if (!sameMap(h, *best) && h.falseMatches < rivalMargin * best->falseMatches) {
            result.reason = "two different fits match the predicted pattern equally well";
            return result;
        }
    result.identified = true;
    result.map = PixelSkyMap{best->x0, best->y0, best->a.real(), best->a.imag(), best->mirrored};
    for (std::size_t k = 0; k < bodies.size(); ++k)
        if (best->sourceOfBody[k] >= 0)
            result.bodyOfSource[best->sourceOfBody[k]] = static_cast<int>(k);
    char text[160];
    std::snprintf(text, sizeof text,
                  "%d satellites fit the predicted pattern (%.2g false matches expected among %d "
                  "hypotheses)",
                  best->matched, best->falseMatches, tried);
    result.reason = text;
    return result;
}

// Matches by known pixel places, nearest pairs first as in Fit::match(), with no map fitted and no
// chance test. Body numbers are indices into pixels, and an entry without a value is passed over.
Identification identifyByPixels(std::span<const SourcePoint> sources,
                                std::span<const std::optional<std::pair<double, double>>> pixels,
                                double tolerance) {
    Identification result;
    result.bodyOfSource.assign(sources.size(), -1);
    struct Pair {
        double distance;
        int body, source;
    };
    std::vector<Pair> pairs;
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        if (!pixels[k])
            continue;
        for (std::size_t j = 0; j < sources.size(); ++j) {
            if (!sources[j].usable)
                continue;
            const double d =
                std::hypot(sources[j].x - pixels[k]->first, sources[j].y - pixels[k]->second);
            if (d <= tolerance)
                pairs.push_back({d, static_cast<int>(k), static_cast<int>(j)});
        }
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& p, const Pair& q) { return p.distance < q.distance; });
    std::vector<char> bodyTaken(pixels.size(), 0);
    int matched = 0;
    for (const Pair& p : pairs) {
        if (bodyTaken[p.body] || result.bodyOfSource[p.source] >= 0)
            continue;
        bodyTaken[p.body] = 1;
        result.bodyOfSource[p.source] = p.body;
        ++matched;
    }
    // A single match is enough here, because the places were given and not searched for.
    result.identified = matched > 0;
    result.reason = matched > 0 ? std::to_string(matched) +
                                      " satellites found at their places in the world coordinates"
                                : "no satellite was found near its place in the world coordinates";
    return result;
}

}  // namespace uf
