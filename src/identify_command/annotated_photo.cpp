#include "identify_command/annotated_photo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

class Canvas {
  public:
    Canvas(RgbPicture& p, bool flip) : p_(p), flip_(flip) {}
    // Grey image coordinates to the picture's.
    double row(double y) const { return flip_ ? p_.height - 1 - y : y; }
    void dot(int x, int y, Colour c) {
        if (x < 0 || y < 0 || x >= p_.width || y >= p_.height)
            return;
        std::uint8_t* px = p_.rgb.data() + 3 * (static_cast<std::size_t>(y) * p_.width + x);
        px[0] = c.r;
        px[1] = c.g;
        px[2] = c.b;
    }
    void line(double x0, double y0, double x1, double y1, Colour c) {
        const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i)
            dot(static_cast<int>(std::lround(x0 + (x1 - x0) * i / steps)),
                static_cast<int>(std::lround(y0 + (y1 - y0) * i / steps)), c);
    }
    void circle(double x, double y, double r, Colour c) {
        const int n = static_cast<int>(2 * std::numbers::pi * r) + 8;
        for (int i = 0; i < n; ++i)
            dot(static_cast<int>(std::lround(x + r * std::cos(2 * std::numbers::pi * i / n))),
                static_cast<int>(std::lround(y + r * std::sin(2 * std::numbers::pi * i / n))), c);
    }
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
    bool flip_;
};

}  // namespace

bool writeAnnotatedPhoto(const std::string& path, const AnnotatedPhoto& a, std::string& error) {
    const Photo& photo = a.photo;
    RgbPicture picture{
        photo.width, photo.height,
        std::vector<std::uint8_t>(static_cast<std::size_t>(photo.width) * photo.height * 3)};
    // The stretch: asinh of the sky's spread, from a sample of the pixels.
    std::vector<float> sample;
    const std::size_t step = std::max<std::size_t>(1, photo.pixels.size() / 100000);
    for (std::size_t i = 0; i < photo.pixels.size(); i += step)
        if (std::isfinite(photo.pixels[i]))
            sample.push_back(photo.pixels[i]);
    std::sort(sample.begin(), sample.end());
    const double sky = sample.empty() ? 0 : sample[sample.size() / 2];
    const double high = sample.empty() ? 1 : sample[sample.size() * 999 / 1000];
    const double soft = std::max(1e-6, a.detection.backgroundRms * 2);
    const double top = std::asinh(std::max(soft, high - sky) * 20 / soft);
    const bool flip = !photo.firstRowAtTop;
    Canvas canvas(picture, flip);
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x) {
            const float v = photo.pixels[static_cast<std::size_t>(y) * photo.width + x];
            double level = std::isfinite(v) ? std::asinh(std::max(0.0, v - sky) / soft) / top : 0;
            const auto grey = static_cast<std::uint8_t>(std::clamp(level, 0.0, 1.0) * 255);
            canvas.dot(x, static_cast<int>(canvas.row(y)), Colour{grey, grey, grey});
        }
    const double ring = std::max(6.0, 2.5 * a.detection.fwhm);
    // Each name beside its circle where it covers no other name: right, left, above, below.
    struct Box {
        int x0, y0, x1, y1;
    };
    std::vector<Box> taken;
    auto overlaps = [&](const Box& b) {
        for (const Box& t : taken)
            if (b.x0 < t.x1 && t.x0 < b.x1 && b.y0 < t.y1 && t.y0 < b.y1)
                return true;
        return false;
    };
    for (std::size_t j = 0; j < a.names.size(); ++j)
        if (!a.names[j].empty()) {
            const DetectedSource& s = a.detection.sources[j];
            const int x = static_cast<int>(s.x), y = static_cast<int>(canvas.row(s.y));
            const int r = static_cast<int>(ring);
            taken.push_back({x - r, y - r, x + r, y + r});
        }
    for (std::size_t j = 0; j < a.names.size(); ++j) {
        if (a.names[j].empty())
            continue;
        const DetectedSource& s = a.detection.sources[j];
        const bool star = a.names[j] == "star";
        const Colour c = star ? starColour : satelliteColour;
        const double y = canvas.row(s.y);
        canvas.circle(s.x, y, ring, c);
        const int w = static_cast<int>(a.names[j].size()) * 8;
        const int r = static_cast<int>(ring) + 2;
        const int x0 = static_cast<int>(s.x), y0 = static_cast<int>(y);
        // Beside the circle, then above and below it, then farther out in steps of a line.
        std::vector<Box> places = {{x0 + r, y0 - 8, x0 + r + w, y0 + 8},
                                   {x0 - r - w, y0 - 8, x0 - r, y0 + 8},
                                   {x0 - w / 2, y0 - r - 16, x0 - w / 2 + w, y0 - r},
                                   {x0 - w / 2, y0 + r, x0 - w / 2 + w, y0 + r + 16}};
        for (int step = 1; step <= 4; ++step)
            for (int side : {-1, 1}) {
                const int dy = side * step * 18;
                places.push_back({x0 + r, y0 - 8 + dy, x0 + r + w, y0 + 8 + dy});
                places.push_back({x0 - r - w, y0 - 8 + dy, x0 - r, y0 + 8 + dy});
            }
        Box chosen = places[0];
        for (const Box& b : places)
            if (!overlaps(b)) {
                chosen = b;
                break;
            }
        taken.push_back(chosen);
        canvas.text(chosen.x0, chosen.y0, a.names[j], c);
    }
    for (const auto& [x, y] : a.predicted) {
        canvas.line(x - 4, canvas.row(y), x + 4, canvas.row(y), predictedColour);
        canvas.line(x, canvas.row(y) - 4, x, canvas.row(y) + 4, predictedColour);
    }
    if (a.map) {
        // N and E arrows from a corner, and a scale bar.
        const double scale = mapScale(*a.map);
        const double length = std::min(photo.width, photo.height) / 10.0 + 10;
        const double ox = 20 + length, oy = 20 + length;
        for (int k = 0; k < 2; ++k) {
            double x0, y0, x1, y1;
            pixelOfSkyOffset(*a.map, 0, 0, x0, y0);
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
        double arcsec = 10;
        while (arcsec / scale < 40 && arcsec < 3600)
            arcsec *= arcsec == 10 ? 3 : 2;
        const double bar = arcsec / scale;
        const int by = photo.height - 20;
        if (bar < photo.width - 40) {
            canvas.line(20, by, 20 + bar, by, arrowColour);
            canvas.text(20, by - 20, std::to_string(static_cast<int>(arcsec)) + "\"", arrowColour);
        }
    }
    return writeRgbPng(path, picture, error);
}

}  // namespace uf
