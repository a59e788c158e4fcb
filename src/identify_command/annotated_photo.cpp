/*
 * Turns the photograph into grey levels by an asinh stretch, draws the marks, names, arrows and
 * caption over it, and writes the result as a PNG. Marks go through a Canvas that shares the
 * picture's buffer, and stored rows must pass through its row() first, because its drawing calls
 * take picture coordinates. Later steps paint over earlier ones: the grey photograph, a clean copy
 * of it, circles with names, predicted crosses, arrows and scale bar, the inset, then the caption
 * in a band below. Names are kept apart by a list of occupied boxes that grows as each one is
 * placed.
 */
#include "identify_command/annotated_photo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include "console/font.h"
#include "platform/png_file.h"

namespace uf {
namespace {

struct Colour {
    std::uint8_t r, g, b;
};
constexpr Colour satelliteColour{80, 255, 80};
constexpr Colour predictedColour{255, 70, 70};
constexpr Colour starColour{255, 220, 60};
constexpr Colour arrowColour{120, 190, 255};
constexpr Colour missedColour{60, 130, 60};  // a satellite predicted in the frame, not found
constexpr Colour captionColour{230, 230, 230};

class Canvas {
  public:
    // photoHeight is the photograph's height without the caption band, so flipping mirrors the
    // rows within the photograph alone: with 100 rows, stored row 0 is drawn at row 99. The
    // picture is held by reference and must outlive the canvas.
    Canvas(RgbPicture& p, int photoHeight, bool flip)
        : p_(p), photoHeight_(photoHeight), flip_(flip) {}
    // Grey image coordinates to the picture's.
    double row(double y) const { return flip_ ? photoHeight_ - 1 - y : y; }
    // Points outside the picture are dropped here, which lets the shapes below run over an edge
    // without checks of their own. The limit is the whole picture, caption band included, not the
    // photograph.
    void dot(int x, int y, Colour c) {
        if (x < 0 || y < 0 || x >= p_.width || y >= p_.height)
            return;
        std::uint8_t* px = p_.rgb.data() + 3 * (static_cast<std::size_t>(y) * p_.width + x);
        px[0] = c.r;
        px[1] = c.g;
        px[2] = c.b;
    }
    // One step more than the longer extent keeps neighbouring points less than a pixel apart, so
    // the line has no gaps, and keeps the divisor above zero when both ends coincide. From (0, 0)
    // to (3, 1) there are 4 steps, and x rounds to 0, 1, 2, 2, 3.
    void line(double x0, double y0, double x1, double y1, Colour c) {
        const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i)
            dot(static_cast<int>(std::lround(x0 + (x1 - x0) * i / steps)),
                static_cast<int>(std::lround(y0 + (y1 - y0) * i / steps)), c);
    }
    void circle(double x, double y, double r, Colour c) {
        // Slightly more points than the circumference has pixels, so the ring closes without gaps:
        // a radius of 6 gives 37 + 8 = 45 points about 0.84 pixels apart.
        const int n = static_cast<int>(2 * std::numbers::pi * r) + 8;
        for (int i = 0; i < n; ++i)
            dot(static_cast<int>(std::lround(x + r * std::cos(2 * std::numbers::pi * i / n))),
                static_cast<int>(std::lround(y + r * std::sin(2 * std::numbers::pi * i / n))), c);
    }
    // A line of the given thickness (pixels), across its direction.
    void thickLine(double x0, double y0, double x1, double y1, int thickness, Colour c) {
        // (nx, ny) is the unit normal of the line, or straight down when the line has no length.
        // The copies are spread evenly about the true line: a thickness of 3 gives offsets of -1,
        // 0 and 1.
        const double length = std::hypot(x1 - x0, y1 - y0);
        const double nx = length > 0 ? -(y1 - y0) / length : 0,
                     ny = length > 0 ? (x1 - x0) / length : 1;
        for (int k = 0; k < thickness; ++k) {
            const double o = k - (thickness - 1) / 2.0;
            line(x0 + nx * o, y0 + ny * o, x1 + nx * o, y1 + ny * o, c);
        }
    }
    // (x, y) is the top left corner of the first 8 by 16 glyph. Only the set bits are painted, the
    // highest bit leftmost, so the photograph shows through between the strokes. The cast to
    // unsigned char keeps bytes above 127 from becoming negative indices.
    void text(int x, int y, const std::string& words, Colour c) {
        for (std::size_t k = 0; k < words.size(); ++k) {
            const unsigned char glyph = static_cast<unsigned char>(words[k]);
            for (int r = 0; r < 16; ++r)
                for (int b = 0; b < 8; ++b)
                    if (consoleFont[glyph][r] & (0x80 >> b))
                        dot(x + static_cast<int>(k) * 8 + b, y + r, c);
        }
    }

  private:
    RgbPicture& p_;
    int photoHeight_;
    bool flip_;
};

// When the satellites crowd the planet (all of them, found or predicted in the frame, within a
// fifth of the picture's smaller side), its surroundings enlarged by a whole factor of 2 or more
// at most three fifths of that side, in the bottom right corner, framed, each satellite circled
// there and its initial beside it.
void drawInset(const AnnotatedPhoto& a, RgbPicture& picture, const std::vector<std::uint8_t>& plain,
               Canvas& canvas, double ring) {
    const Photo& photo = a.photo;
    const double cx = a.detection.planet.x, cy = canvas.row(a.detection.planet.y);
    double reach = 0;
    int marks = 0;
    for (const AnnotatedPhoto::Predicted& p : a.predicted) {
        const double y = canvas.row(p.y);
        if (p.x < 0 || y < 0 || p.x >= photo.width || y >= photo.height)
            continue;
        // The reach is the distance from the planet to the farthest predicted place inside the
        // photograph; places outside it neither widen the inset nor count toward the two it needs.
        reach = std::max(reach, std::hypot(p.x - cx, y - cy));
        ++marks;
    }
    const int side = std::min(photo.width, photo.height);
    if (marks < 2 || !(reach < side / 5.0))
        return;
    // The margin leaves room for the marks of the outermost satellite. With a smaller side of 800,
    // a reach of 40 and a ring of 6, half is 52, the factor is 480 / 104 = 4 after rounding down,
    // and the inset is 416 pixels wide.
    const int half = static_cast<int>(reach + ring + 6);
    const int factor = std::min(8, (3 * side / 5) / (2 * half));
    if (factor < 2)
        return;
    const int size = 2 * half * factor;
    const int ox = photo.width - size - 4, oy = photo.height - size - 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Integer division repeats each photograph pixel as a block of factor by factor,
            // without smoothing. The inset lambda below uses the same truncated centre and half
            // width; if the two differed, the marks would shift off their sources.
            const int sx = static_cast<int>(cx) - half + x / factor;
            const int sy = static_cast<int>(cy) - half + y / factor;
            std::uint8_t* px = picture.rgb.data() +
                               3 * (static_cast<std::size_t>(oy + y) * picture.width + ox + x);
            if (sx < 0 || sy < 0 || sx >= photo.width || sy >= photo.height) {
                px[0] = px[1] = px[2] = 0;
                continue;
            }
            // Read from the clean copy, since the picture already carries full-size circles and
            // names that would otherwise be enlarged too.
            const std::uint8_t* from =
                plain.data() + 3 * (static_cast<std::size_t>(sy) * photo.width + sx);
            px[0] = from[0];
            px[1] = from[1];
            px[2] = from[2];
        }
    // Maps a place in the photograph to the inset. The added 0.5 lands on the middle of the
    // enlarged block: with a factor of 4, a half width of 52 and the planet at x = 500, that x
    // goes to ox + 210, inside the block from 208 to 211.
    auto inset = [&](double x, double y) {
        return std::make_pair(ox + (x - (static_cast<int>(cx) - half) + 0.5) * factor,
                              oy + (y - (static_cast<int>(cy) - half) + 0.5) * factor);
    };
    for (std::size_t j = 0; j < a.names.size(); ++j) {
        if (a.names[j].empty() || a.names[j] == "star")
            continue;
        const DetectedSource& s = a.detection.sources[j];
        const auto [x, y] = inset(s.x, canvas.row(s.y));
        canvas.circle(x, y, ring * factor / 2, satelliteColour);
        canvas.text(static_cast<int>(x + ring * factor / 2 + 2), static_cast<int>(y - 8),
                    a.names[j].substr(0, 1), satelliteColour);
    }
    for (const AnnotatedPhoto::Predicted& p : a.predicted) {
        const auto [x, y] = inset(p.x, canvas.row(p.y));
        // The canvas clips at the picture's edge, not at the inset's, so a predicted place beyond
        // the enlarged square has to be skipped here or its cross would land on the photograph.
        if (x < ox || y < oy || x >= ox + size || y >= oy + size)
            continue;
        canvas.line(x - 4, y, x + 4, y, predictedColour);
        canvas.line(x, y - 4, x, y + 4, predictedColour);
        if (!p.found)
            canvas.text(static_cast<int>(x + 6), static_cast<int>(y - 8), p.name.substr(0, 1),
                        missedColour);
    }
    // The frame runs one pixel outside the enlarged area and hides none of it: k = 0 draws the top
    // and left sides, k = 1 the bottom and right.
    for (int k = 0; k < 2; ++k) {
        canvas.line(ox - 1, oy - 1 + k * (size + 1), ox + size, oy - 1 + k * (size + 1),
                    arrowColour);
        canvas.line(ox - 1 + k * (size + 1), oy - 1, ox - 1 + k * (size + 1), oy + size,
                    arrowColour);
    }
    char label[16];
    std::snprintf(label, sizeof label, "x%d", factor);
    canvas.text(ox + 4, oy + 4, label, arrowColour);
}

}  // namespace

bool writeAnnotatedPhoto(const std::string& path, const AnnotatedPhoto& a, std::string& error) {
    const Photo& photo = a.photo;
    // The caption's lines wrapped at blanks to the picture's width, in a band below it.
    const std::size_t perLine = static_cast<std::size_t>(std::max(8, (photo.width - 8) / 8));
    std::vector<std::string> caption;
    for (const std::string& line : a.caption) {
        std::string rest = line;
        while (rest.size() > perLine) {
            // Searching back from index perLine accepts a blank just after a full line. A word
            // with no usable blank is cut at perLine, and a blank at the cut is dropped, so each
            // pass shortens the rest and the loop ends.
            std::size_t cut = rest.rfind(' ', perLine);
            if (cut == std::string::npos || cut == 0)
                cut = perLine;
            caption.push_back(rest.substr(0, cut));
            rest = rest.substr(cut + (rest[cut] == ' ' ? 1 : 0));
        }
        caption.push_back(rest);
    }
    // Sixteen rows for each line and four spare rows above and below. The band stays black because
    // the picture's bytes start at zero.
    const int band = caption.empty() ? 0 : static_cast<int>(caption.size()) * 16 + 8;
    RgbPicture picture{photo.width, photo.height + band,
                       std::vector<std::uint8_t>(static_cast<std::size_t>(photo.width) *
                                                 (photo.height + band) * 3)};
    // The stretch: asinh of the sky's spread, from a sample of the pixels.
    std::vector<float> sample;
    // Keeps the sample under 200,000 values: 250,000 pixels give a step of 2. Values that are not
    // finite are left out, as a NaN would break the ordering that the sort relies on.
    const std::size_t step = std::max<std::size_t>(1, photo.pixels.size() / 100000);
    for (std::size_t i = 0; i < photo.pixels.size(); i += step)
        if (std::isfinite(photo.pixels[i]))
            sample.push_back(photo.pixels[i]);
    std::sort(sample.begin(), sample.end());
    // The median stands for the sky, and the value 99.9 per cent of the way up for the bright end,
    // so a handful of very bright pixels does not set the scale.
    const double sky = sample.empty() ? 0 : sample[sample.size() / 2];
    const double high = sample.empty() ? 1 : sample[sample.size() * 999 / 1000];
    const double soft = std::max(1e-6, a.detection.backgroundRms * 2);
    // White lies at 20 times the bright end's height above the sky. With soft = 10 and high - sky
    // = 500, top is asinh(1000) = 7.60, and a pixel 500 above the sky gets asinh(50) / 7.60 =
    // 0.61, grey 154. The floor on soft prevents a division by zero.
    const double top = std::asinh(std::max(soft, high - sky) * 20 / soft);
    const bool flip = !photo.firstRowAtTop;
    Canvas canvas(picture, photo.height, flip);
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x) {
            const float v = photo.pixels[static_cast<std::size_t>(y) * photo.width + x];
            double level = std::isfinite(v) ? std::asinh(std::max(0.0, v - sky) / soft) / top : 0;
            const auto grey = static_cast<std::uint8_t>(std::clamp(level, 0.0, 1.0) * 255);
            canvas.dot(x, static_cast<int>(canvas.row(y)), Colour{grey, grey, grey});
        }
    const std::vector<std::uint8_t> plain = picture.rgb;  // the photograph alone, for the inset
    const double ring = std::max(6.0, 2.5 * a.detection.fwhm);
    // Each name beside its circle where it covers no other name or circle: right, left, above,
    // below, then farther out with a leader line from the circle.
    struct Box {
        int x0, y0, x1, y1;
    };
    std::vector<Box> taken;
    // The strict comparisons let boxes touch along an edge without counting as overlapping.
    auto overlaps = [&](const Box& b) {
        for (const Box& t : taken)
            if (b.x0 < t.x1 && t.x0 < b.x1 && b.y0 < t.y1 && t.y0 < b.y1)
                return true;
        return false;
    };
    // Every circle is reserved before the first name is placed, so an early name cannot cover a
    // source that comes later in the list. names and sources share the index j, so names must not
    // be the longer.
    for (std::size_t j = 0; j < a.names.size(); ++j)
        if (!a.names[j].empty()) {
            const DetectedSource& s = a.detection.sources[j];
            const int x = static_cast<int>(s.x), y = static_cast<int>(canvas.row(s.y));
            const int r = static_cast<int>(ring);
            taken.push_back({x - r, y - r, x + r, y + r});
        }
    {
        // The planet's bright core keeps clear of names too.
        const int x = static_cast<int>(a.detection.planet.x);
        const int y = static_cast<int>(canvas.row(a.detection.planet.y));
        const int r = static_cast<int>(a.detection.planet.coreRadius + 4);
        taken.push_back({x - r, y - r, x + r, y + r});
    }
    // Places a name beside (x, y), a mark of radius r there; a leader line when it stands off.
    auto placeName = [&](double x, double y, int r, const std::string& name, Colour c) {
        const int w = static_cast<int>(name.size()) * 8;
        const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
        r += 2;
        std::vector<Box> places = {{x0 + r, y0 - 8, x0 + r + w, y0 + 8},
                                   {x0 - r - w, y0 - 8, x0 - r, y0 + 8},
                                   {x0 - w / 2, y0 - r - 16, x0 - w / 2 + w, y0 - r},
                                   {x0 - w / 2, y0 + r, x0 - w / 2 + w, y0 + r + 16}};
        const std::size_t beside = places.size();
        // The places farther out go in steps of 18 pixels, a text height and a gap of two, above
        // before below and right before left. Their order in the list is the order of preference.
        for (int step = 1; step <= 4; ++step)
            for (int side : {-1, 1}) {
                const int dy = side * step * 18;
                places.push_back({x0 + r + 6, y0 - 8 + dy, x0 + r + 6 + w, y0 + 8 + dy});
                places.push_back({x0 - r - 6 - w, y0 - 8 + dy, x0 - r - 6, y0 + 8 + dy});
            }
        // Stays 0 when all 20 places overlap something, so the name is still drawn, to the right
        // of its mark.
        std::size_t chosen = 0;
        for (std::size_t k = 0; k < places.size(); ++k)
            if (!overlaps(places[k])) {
                chosen = k;
                break;
            }
        const Box& b = places[chosen];
        taken.push_back(b);
        canvas.text(b.x0, b.y0, name, c);
        if (chosen >= beside) {
            // From the mark's edge to the middle of the name's near side.
            const double tx = b.x1 < x0 ? b.x1 + 1 : b.x0 - 1, ty = (b.y0 + b.y1) / 2.0;
            const double d = std::hypot(tx - x, ty - y);
            // Without this test a name too close to its mark would get a line running backwards,
            // or a division by zero. The line starts one pixel outside the mark, since r was
            // enlarged by 2 above.
            if (d > r)
                canvas.line(x + (tx - x) / d * (r - 1), y + (ty - y) / d * (r - 1), tx, ty, c);
        }
    };
    for (std::size_t j = 0; j < a.names.size(); ++j) {
        if (a.names[j].empty())
            continue;
        const DetectedSource& s = a.detection.sources[j];
        const bool star = a.names[j] == "star";
        const Colour c = star ? starColour : satelliteColour;
        const double y = canvas.row(s.y);
        canvas.circle(s.x, y, ring, c);
        placeName(s.x, y, static_cast<int>(ring), a.names[j], c);
    }
    for (const AnnotatedPhoto::Predicted& p : a.predicted) {
        const double y = canvas.row(p.y);
        canvas.line(p.x - 4, y, p.x + 4, y, predictedColour);
        canvas.line(p.x, y - 4, p.x, y + 4, predictedColour);
        // The cross is drawn for found satellites as well, showing how far each source lies from
        // its prediction; only a missed one inside the photograph gets a name here, as a found one
        // was named at its source.
        if (!p.found && p.x >= 0 && p.x < photo.width && y >= 0 && y < photo.height)
            placeName(p.x, y, 4, p.name, missedColour);
    }
    if (a.map) {
        // N and E arrows from a corner, and a scale bar 3 pixels thick.
        const double scale = mapScale(*a.map);
        const double length = std::min(photo.width, photo.height) / 10.0 + 10;
        // Set in by the arrow's own length plus 20, so the arrows stay inside the top left corner
        // whichever way north and east point.
        const double ox = 20 + length, oy = 20 + length;
        for (int k = 0; k < 2; ++k) {
            double x0, y0, x1, y1;
            pixelOfSkyOffset(*a.map, 0, 0, x0, y0);
            // The sky offset of one pixel's size, north for k = 0 and east for k = 1, is mapped to
            // pixels and only its direction kept. Taking dy through row() makes the arrows agree
            // with the picture as shown, flipped or mirrored.
            pixelOfSkyOffset(*a.map, k == 1 ? scale : 0, k == 0 ? scale : 0, x1, y1);
            const double dx = x1 - x0, dy = canvas.row(y1) - canvas.row(y0);
            const double norm = std::hypot(dx, dy);
            if (!(norm > 0))
                break;
            const double ex = ox + dx / norm * length, ey = oy + dy / norm * length;
            canvas.line(ox, oy, ex, ey, arrowColour);
            canvas.text(static_cast<int>(ex + dx / norm * 8 - 4),
                        static_cast<int>(ey + dy / norm * 10 - 8), k == 0 ? "N" : "E", arrowColour);
        }
        // The bar's length goes 10, 30, 60, 120 and so on, doubling until it spans 40 pixels. At
        // 1.2 arc seconds per pixel, 10 gives 8 pixels and 30 gives 25, so 60 is taken, at 50
        // pixels.
        double arcsec = 10;
        while (arcsec / scale < 40 && arcsec < 3600)
            arcsec *= arcsec == 10 ? 3 : 2;
        const double bar = arcsec / scale;
        const int by = photo.height - 20;
        if (bar < photo.width - 40) {
            canvas.thickLine(20, by, 20 + bar, by, 3, arrowColour);
            canvas.text(20, by - 22, std::to_string(static_cast<int>(arcsec)) + "\"", arrowColour);
        }
        // Drawn after the other marks, so that it covers whatever lies in its corner.
        drawInset(a, picture, plain, canvas, ring);
    }
    for (std::size_t k = 0; k < caption.size(); ++k)
        canvas.text(4, photo.height + 4 + static_cast<int>(k) * 16, caption[k], captionColour);
    return writeRgbPng(path, picture, error);
}

}  // namespace uf
