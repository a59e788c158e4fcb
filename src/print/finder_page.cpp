/*
 * Turns the computed sky around Uranus into a list of drawing items on a sheet measured in
 * millimetres, and describes the finished page as JSON. layoutFinderPage first fixes the chart's
 * box and scale, then stores the conversion from sky to page in a PageBuilder, which the helpers
 * share and append their items to. Items are added back to front, so their order is part of the
 * picture. Obstacles are registered with a LabelPlacer before the first label is placed, and the
 * satellites' names are tried before the stars' magnitudes. The title, table and log block sit
 * outside the box, at positions derived from it and the sheet's size.
 */
#include "print/finder_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "chart/chart_ring.h"
#include "chart/orientation.h"
#include "geometry/angles.h"
#include "numbers/decimal_conversion.h"

namespace uf {
namespace {

constexpr double margin = 12;          // mm around the page's content
constexpr double chartTop = 42;        // mm: the chart's box below the title block
// Taken from the sheet's height together with the top and bottom strips before the box is sized;
// more rows in the table or the log block need more of it.
constexpr double blocksHeight = 40;    // mm below the box: the table and the log block
constexpr double fieldMargin = 1.3;    // Oberon's orbit fills 1 / 1.3 of the default width
constexpr double labelSize = 3.2;      // mm to the em: the satellites' names
constexpr double starLabelSize = 2.3;  // the stars' magnitudes
constexpr int starLabelsAtMost = 40;   // the brightest stars labelled
// Steps of half a degree. The number must be even: the ring is cut in two at index ringPoints / 2,
// which has to be exactly t = pi.
constexpr int ringPoints = 720;
constexpr double hiddenRadius = 0.45;  // mm: a satellite behind the disc

// The page under construction.
struct PageBuilder {
    FinderPage page;
    SkyToPixel toPage;  // the chart's conversion with millimetres for pixels
    double unit = 0;    // chart units per planet radius
    // The planet's distance in AU, which relates arc seconds on the sky to chart units. It is 0
    // until layoutFinderPage fills it in, so placeSky and skyDirection must not be called earlier.
    double distance = 0;
    std::int16_t halfTurn = 0;

    // The order of calls is the painting order: the disc covers the far half of the ring only
    // because it is added after it.
    void add(PageItem item) { page.sheet.items.push_back(std::move(item)); }

    // A chart offset (planet radii, after the half turn) on the page.
    PagePoint place(double x, double y) const {
        // unit turns planet radii into the chart units that toPage expects, so both must be set
        // before the first call.
        const ChartPlace p = placeOnChart(toPage, x, y, unit);
        return {p.column, p.row};
    }

    // An offset on the sky (arc seconds east and north) on the page.
    PagePoint placeSky(const SkyOffset& offset) const {
        // Sky offsets go through the same chart offsets as the satellites, so the compass, the
        // sensor frame and the dots turn and mirror together.
        const ChartOffset chart = chartOffsetOfSky(offset, distance, halfTurn);
        return place(chart.x, chart.y);
    }

    // A point on the edge counts as inside. A NaN coordinate fails the comparisons and so counts
    // as outside.
    bool inBox(PagePoint p, double inset = 0) const {
        const PageBox& b = page.chartBox;
        return p.x >= b.left + inset && p.x <= b.right - inset && p.y >= b.top + inset &&
               p.y <= b.bottom - inset;
    }
};

// Unclipped unless asked for: the sheet's clip is the chart's box, and the rules of the table and
// the log block lie outside it.
PagePath line(PagePoint from, PagePoint to, double width, bool clipped = false) {
    PagePath path;
    path.points = {from, to};
    path.width = width;
    path.clipped = clipped;
    return path;
}

// An arrow from `from` to `tip` with a filled head of `head` mm.
void addArrow(PageBuilder& b, PagePoint from, PagePoint tip, double width, double head) {
    // The shaft is drawn even when both ends coincide; only the head needs a direction and is left
    // out then, which avoids a division by zero.
    b.add(line(from, tip, width));
    const double dx = tip.x - from.x, dy = tip.y - from.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0))
        return;
    const double ux = dx / length, uy = dy / length;
    PagePath arrowHead;
    // The tip and two corners, head mm back along the shaft and 0.4 * head to either side: a head
    // of 1.8 mm is 1.44 mm wide at its base.
    arrowHead.points = {tip,
                        {tip.x - head * ux + head * 0.4 * uy, tip.y - head * uy - head * 0.4 * ux},
                        {tip.x - head * ux - head * 0.4 * uy, tip.y - head * uy + head * 0.4 * ux}};
    arrowHead.closed = true;
    arrowHead.filled = true;
    b.add(arrowHead);
}

// The length of the scale bar: the largest round number of arc seconds up to a quarter of the
// box's width.
double scaleBarArcsec(double mmPerArcsec, double boxWidth) {
    // A quarter of the box in arc seconds: a box of 186 mm at 3 mm per arc second gives 15.5, so
    // the bar stands for 10 arc seconds and is 30 mm long.
    const double most = boxWidth / 4 / mmPerArcsec;
    double best = 0;
    // The products come in rising order, so the last one that fits is the largest.
    for (const double decade : {0.01, 0.1, 1.0, 10.0, 100.0, 1000.0, 10000.0}) {
        for (const double step : {1.0, 2.0, 5.0}) {
            if (step * decade <= most)
                best = step * decade;
        }
    }
    // When even 0.01 is too long, the bar takes the full quarter of the width and its value is not
    // round.
    return best > 0 ? best : most;
}

// Whole seconds are enough for the round steps from 1 up; a step such as 0.05 would print as 0
// that way and gets two significant digits instead.
std::string arcsecText(double arcsec) {
    char text[32];
    if (arcsec >= 60 && std::fmod(arcsec, 60) == 0)
        std::snprintf(text, sizeof text, "%.0f'", arcsec / 60);
    else if (arcsec >= 1)
        std::snprintf(text, sizeof text, "%.0f\"", arcsec);
    else
        std::snprintf(text, sizeof text, "%.2g\"", arcsec);
    return text;
}

// The direction on the page of a small step on the sky east (east true) or north, unit length.
PagePoint skyDirection(const PageBuilder& b, bool east) {
    // The difference of two placed points removes the page's centre and leaves the direction
    // alone. It relies on one arc second having a length on the page above zero, since the result
    // is divided by it.
    const PagePoint o = b.placeSky({0, 0});
    const PagePoint p = b.placeSky(east ? SkyOffset{1, 0} : SkyOffset{0, 1});
    const double dx = p.x - o.x, dy = p.y - o.y;
    const double length = std::hypot(dx, dy);
    return {dx / length, dy / length};
}

// The compass in the box's lower left corner: N and E arrows; returns the box it takes.
PageBox addCompass(PageBuilder& b) {
    const PageBox& box = b.page.chartBox;
    constexpr double length = 11;
    const PagePoint origin{box.left + 20, box.bottom - 20};
    // Each letter is centred 13.6 mm from the origin (11 + 2.6), so 16 mm to every side holds the
    // arrows and letters however the chart is turned.
    PageBox taken{origin.x - 16, origin.y - 16, origin.x + 16, origin.y + 16};
    for (const bool east : {false, true}) {
        const PagePoint d = skyDirection(b, east);
        const PagePoint tip{origin.x + length * d.x, origin.y + length * d.y};
        addArrow(b, origin, tip, 0.3, 1.8);
        constexpr double size = 3.2;
        const std::string name = east ? "E" : "N";
        const double width = textWidthMm(name, size) * 1.1;
        const PagePoint at{origin.x + (length + 2.6) * d.x, origin.y + (length + 2.6) * d.y};
        b.add(pageText(name, at.x - width / 2, at.y + size * 0.36, size, true));
    }
    return taken;
}

// The scale bar in the box's lower right corner; returns the box it takes.
PageBox addScaleBar(PageBuilder& b) {
    const PageBox& box = b.page.chartBox;
    // Measured with the same mmPerArcsec as the chart, so the bar stays true for either paper and
    // any field.
    const double arcsec = scaleBarArcsec(b.page.mmPerArcsec, box.right - box.left);
    const double length = arcsec * b.page.mmPerArcsec;
    const double y = box.bottom - 7;
    const double right = box.right - 7;
    const double left = right - length;
    b.add(line({left, y}, {right, y}, 0.4));
    b.add(line({left, y - 1.5}, {left, y + 1.5}, 0.3));
    b.add(line({right, y - 1.5}, {right, y + 1.5}, 0.3));
    const std::string text = arcsecText(arcsec);
    constexpr double size = 3.2;
    const double width = textWidthMm(text, size);
    b.add(pageText(text, (left + right) / 2 - width / 2, y - 2.4, size));
    // Reaches from above the text to below the end ticks, with a little air, so that a label
    // placed later does not touch the bar.
    return {left - 2, y - 2.4 - size - 1, right + 2, y + 3};
}

std::string fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The orientation in words: what points up, which way east lies, where north is.
std::string orientationWords(const ChartView& view, double northUpDeg) {
    std::string words;
    // The angle is compared exactly with the four quarter turns; any other value is written out as
    // a position angle. A view with the zenith up is named by the zenith, because its angle
    // follows the sky and not a choice of direction.
    const double up = chartRotationDegrees(view);
    if (view.zenithUp)
        words = view.southUp == 1 ? "zenith down" : "zenith up";
    else if (up == 0)
        words = "north up";
    else if (up == 180)
        words = "south up";
    else if (up == 90)
        words = "east up";
    else if (up == 270)
        words = "west up";
    else
        words = "position angle " + fixed(up, 1) + " up";
    words += view.mirrored == 1 ? ", mirror image" : "";
    words += "; north " + fixed(northUpDeg, 1) + " deg clockwise from up, east " +
             (view.mirrored == 1 ? "clockwise" : "counter-clockwise") + " of north";
    return words;
}

// Empty site or equipment texts are passed over without leaving a gap, so the following lines move
// up.
void addTitleBlock(PageBuilder& b, const FinderWords& words, const std::string& orientation) {
    const double left = margin;
    b.add(pageText("Uranus and its satellites: finder chart", left, margin + 5, 6, true));
    std::string instant = words.instantUt;
    if (!words.instantLocal.empty())
        instant += "   (" + words.instantLocal + ")";
    b.add(pageText(instant, left, margin + 12.5, 4.4, true));
    double y = margin + 19;
    for (const std::string& text :
         {words.site.empty() ? std::string() : "Site: " + words.site, "Orientation: " + orientation,
          words.equipment.empty() ? std::string() : "Equipment: " + words.equipment,
          "Positions: " + words.theory}) {
        if (text.empty())
            continue;
        b.add(pageText(text, left, y, 3.1));
        y += 4.2;
        // Keeps the text out of the chart's box, which starts at 42 mm: the lines stand at 31,
        // 35.2 and 39.4 mm, and the next position, 43.6, is past the limit of 40.
        if (y > chartTop - 2)
            break;
    }
}

// Needs the chart's box to be set, since the rows are counted down from its bottom edge: on A4 the
// box ends at 228 mm and the heads stand at 236.
void addTable(PageBuilder& b, const FinderSky& sky) {
    const double top = b.page.chartBox.bottom + 8;
    const double columns[] = {margin, margin + 26, margin + 46, margin + 66};
    constexpr double size = 3.1;
    constexpr double row = 4.4;
    const char* heads[] = {"Satellite", "Sep. (\")", "PA (deg)", "Mag."};
    for (int c = 0; c < 4; ++c)
        b.add(pageText(heads[c], columns[c], top, size, true));
    b.add(line({margin, top + 1.2}, {margin + 80, top + 1.2}, 0.2));
    double y = top + row + 0.6;
    for (const FinderSatellite& s : sky.satellites) {
        b.add(pageText(s.name, columns[0], y, size));
        b.add(pageText(fixed(s.sepArcsec, 1), columns[1], y, size));
        b.add(pageText(fixed(s.paDeg, 1), columns[2], y, size));
        b.add(pageText(fixed(s.magnitude, 1), columns[3], y, size));
        y += row;
    }
    std::string planet = "Uranus: mag. " + fixed(sky.planetMagnitude, 1);
    // Altitude and azimuth are printed only as a pair; if either is absent the line ends after the
    // magnitude.
    if (sky.altitudeDeg && sky.azimuthDeg)
        planet += ", altitude " + fixed(*sky.altitudeDeg, 1) + " deg, azimuth " +
                  fixed(*sky.azimuthDeg, 1) + " deg";
    b.add(pageText(planet, columns[0], y + 0.6, size));
}

void addLogBlock(PageBuilder& b) {
    const double left = b.page.sheet.width / 2 + 8;
    const double right = b.page.sheet.width - margin;
    double y = b.page.chartBox.bottom + 8;
    constexpr double size = 3.1;
    b.add(pageText("Observing log", left, y, size, true));
    y += 6.5;
    for (const char* field : {"Observer", "Seeing", "Transparency", "Notes"}) {
        b.add(pageText(field, left, y, size));
        b.add(line({left + 24, y + 0.8}, {right, y + 0.8}, 0.2));
        y += 6.5;
    }
    // Blank lines for notes, as many as the paper allows: on A4 the two stand at 268.5 and 275 mm,
    // under the limit of 286; on letter the first stands at 267.9, under 268.4, and the second no
    // longer fits.
    for (int extra = 0; extra < 2 && y < b.page.sheet.height - margin + 1; ++extra) {
        b.add(line({left, y + 0.8}, {right, y + 0.8}, 0.2));
        y += 6.5;
    }
}

}  // namespace

// Width and height in millimetres; every value other than letter gives A4.
PaperSize paperSize(Paper paper) {
    return paper == Paper::letter ? PaperSize{215.9, 279.4} : PaperSize{210, 297};
}

// orbitSize is in arc seconds at 1 AU, so dividing by the distance gives the orbit's radius as
// seen. A radius of 44 arc seconds gives a field of 2 * 1.3 * 44 = 114.4. The distance must not be
// zero.
double defaultFieldArcsec(const ReferenceData& data, double distanceAu) {
    constexpr int oberon = 3;
    return 2 * fieldMargin * data.satellites[oberon].orbitSize / distanceAu;
}

// Brighter means a smaller magnitude and a larger dot: 14 gives 0.4 + 0.22 * 2.5 = 0.95 mm. From
// 16.5 on the dot stays at 0.4 mm, which an unknown magnitude gets too, and from about 9.2 down it
// stays at 2 mm.
double dotRadiusMm(double magnitude) {
    if (!std::isfinite(magnitude))
        return 0.4;
    return std::clamp(0.4 + 0.22 * (16.5 - magnitude), 0.4, 2.0);
}

FinderPage layoutFinderPage(const FinderSky& sky, const FinderWords& words,
                            const FinderFrame& frame) {
    PageBuilder b;
    FinderPage& page = b.page;
    const PaperSize paper = paperSize(frame.paper);
    page.sheet.width = paper.width;
    page.sheet.height = paper.height;
    page.julianDayUt = sky.julianDayUt;
    // The square must fit both ways: A4 is limited by its width (186 mm), letter by its height
    // (185.4 mm).
    const double side = std::min(page.sheet.width - 2 * margin,
                                 page.sheet.height - margin - chartTop - blocksHeight);
    const double boxLeft = (page.sheet.width - side) / 2;
    page.chartBox = {boxLeft, chartTop, boxLeft + side, chartTop + side};
    page.sheet.clip = page.chartBox;
    page.centre = {boxLeft + side / 2, chartTop + side / 2};
    // The field spans the whole side, so fieldArcsec must be above zero; 120 arc seconds on 186 mm
    // give 1.55 mm each.
    page.mmPerArcsec = side / frame.fieldArcsec;

    // The chart's view with millimetres for pixels: chart units are arc seconds at 1 AU.
    ChartView view = sky.view;
    b.distance = view.planet.distance;
    view.scale = page.mmPerArcsec / b.distance;
    view.frame.centreX = page.centre.x;
    view.frame.centreY = page.centre.y;
    view.frame.yAspect = 1;
    // Comes after the scale, centre and aspect are set, because the conversion is built from them.
    // Nothing can be placed on the page until this and the two values below are filled in.
    b.toPage = skyToPixelOf(view);
    b.unit = view.uranusSemiDiameter;
    b.halfTurn = chartHalfTurn(view);
    page.mirrored = view.mirrored == 1;
    const PagePoint north = skyDirection(b, false);
    // Page y grows downwards, hence the minus sign: the angle counts clockwise from up, and north
    // pointing right gives 90.
    double northUp = std::atan2(north.x, -north.y) / radPerDeg;
    if (northUp < 0)
        northUp += 360;
    // A tiny negative angle plus 360 can round to exactly 360; this brings it back to 0 and keeps
    // the range at 0 up to but not including 360.
    if (northUp >= 360)
        northUp -= 360;
    page.northUpDeg = northUp;

    addTitleBlock(b, words, orientationWords(view, page.northUpDeg));

    // The box's frame; the field circle and the sensor frame.
    {
        PagePath box;
        const PageBox& c = page.chartBox;
        box.points = {{c.left, c.top}, {c.right, c.top}, {c.right, c.bottom}, {c.left, c.bottom}};
        box.closed = true;
        box.width = 0.35;
        b.add(box);
    }
    // The value is a diameter, halved for the radius; zero or less means no circle.
    if (frame.fieldCircleArcsec > 0) {
        PageCircle field;
        field.centre = page.centre;
        field.radius = frame.fieldCircleArcsec / 2 * page.mmPerArcsec;
        field.width = 0.3;
        field.stroke = Ink::grey;
        field.clipped = true;
        b.add(field);
    }
    if (frame.sensor.size() >= 3) {
        PagePath sensor;
        for (const SkyOffset& corner : frame.sensor)
            sensor.points.push_back(b.placeSky(corner));
        sensor.closed = true;
        sensor.width = 0.3;
        sensor.stroke = Ink::grey;
        sensor.clipped = true;
        b.add(sensor);
    }

    // The disc: its equator along the ring's long axis, its pole shortened by the tilt.
    const RingView ring = ringViewOf(view);
    PagePath ringPath;
    double longest = 0, shortest = INFINITY;
    PagePoint along{1, 0};
    // Besides collecting the outline, the loop finds the ellipse's longest and shortest radius and
    // the direction of the longest, from which the disc's shape and tilt follow.
    for (int k = 0; k < ringPoints; ++k) {
        const RingPoint p = ringPoint(ring, 2 * std::numbers::pi * k / ringPoints);
        const PagePoint q{p.column, p.row};
        ringPath.points.push_back(q);
        const double r = std::hypot(q.x - page.centre.x, q.y - page.centre.y);
        if (r > longest) {
            longest = r;
            along = {(q.x - page.centre.x) / r, (q.y - page.centre.y) / r};
        }
        shortest = std::min(shortest, r);
    }
    ringPath.closed = true;
    ringPath.width = 0.25;
    ringPath.clipped = true;
    // A circle seen at a slant has a short axis of sin(tilt) times its long one: radii of 30 and
    // 60 mm give 0.5, a tilt of 30 degrees. A ring without size counts as seen from above the
    // pole, which makes the disc round.
    const double sinTilt = longest > 0 ? std::clamp(shortest / longest, 0.0, 1.0) : 1;
    const double cosTilt = std::sqrt(1 - sinTilt * sinTilt);
    const double equator = view.uranusSemiDiameter * view.scale;
    const double k = view.polarRatio;
    // polarRatio is the equatorial radius over the polar one. Seen from the pole the disc is a
    // circle, seen edge-on its short radius is equator / k; with k = 1.02 and a sine of 0.5 it is
    // 0.985 of the equator.
    const double polar = equator * std::sqrt(sinTilt * sinTilt + cosTilt * cosTilt / (k * k));
    PagePath disc;
    const PagePoint across{-along.y, along.x};
    for (int i = 0; i < 180; ++i) {
        const double phi = 2 * std::numbers::pi * i / 180;
        disc.points.push_back(
            {page.centre.x + equator * std::cos(phi) * along.x + polar * std::sin(phi) * across.x,
             page.centre.y + equator * std::cos(phi) * along.y + polar * std::sin(phi) * across.y});
    }
    disc.closed = true;
    disc.width = 0.3;
    disc.filled = true;
    disc.fill = Ink::light;
    disc.clipped = true;
    // The ring's far half (t from 0 to pi, as the chart draws it before the disc), the disc,
    // then the near half over it.
    const std::size_t half = ringPath.points.size() / 2;
    // Both halves are open paths of 361 points that share their end points, indices 360 and 0: no
    // gap shows, and no straight line closes either half across the disc.
    PagePath farHalf = ringPath;
    farHalf.closed = false;
    farHalf.points.assign(ringPath.points.begin(), ringPath.points.begin() + half + 1);
    PagePath nearHalf = farHalf;
    nearHalf.points.assign(ringPath.points.begin() + half, ringPath.points.end());
    nearHalf.points.push_back(ringPath.points.front());
    b.add(farHalf);
    b.add(disc);
    b.add(nearHalf);
    page.disc = {page.centre, equator};
    page.objects.push_back({"Uranus", "planet", page.centre, 0, 0, sky.planetMagnitude});

    LabelPlacer placer(page.chartBox);
    placer.addSpot({page.centre, equator});
    // The modulo adds the segment from the last point back to the first, so that the ring is an
    // obstacle all the way round.
    for (std::size_t i = 0; i < ringPath.points.size(); ++i)
        placer.addSegment({ringPath.points[i], ringPath.points[(i + 1) % ringPath.points.size()]});

    // The dots: satellites, then the stars within the box and not behind the disc.
    struct Dot {
        PagePoint at;
        double radius;
        int satellite;  // -1: a star
        // Points into sky.stars and is null for a satellite, so look at the satellite field before
        // using it.
        const FinderStar* star;
        bool hidden = false;  // a satellite behind the disc
    };
    // Must be complete before labelling starts: the lists below keep pointers to its elements,
    // which a later push_back could leave dangling.
    std::vector<Dot> dots;
    for (int i = 0; i < satelliteCount; ++i) {
        const FinderSatellite& s = sky.satellites[i];
        const PagePoint at = b.place(s.chart.x, s.chart.y);
        if (!std::isfinite(at.x) || !std::isfinite(at.y))
            continue;
        // Behind the planet and within its disc: hidden, drawn as a small open circle.
        const bool hidden =
            s.chart.depth < 0 && std::hypot(at.x - page.centre.x, at.y - page.centre.y) < equator;
        // Satellites outside the box are kept, since they get an arrow at its edge further down;
        // stars outside it are dropped.
        dots.push_back({at, hidden ? hiddenRadius : dotRadiusMm(s.magnitude), i, nullptr, hidden});
    }
    for (const FinderStar& star : sky.stars) {
        const PagePoint at = b.place(star.x, star.y);
        if (!b.inBox(at) || std::hypot(at.x - page.centre.x, at.y - page.centre.y) < equator)
            continue;
        dots.push_back({at, dotRadiusMm(star.magnitude), -1, &star});
    }
    const PageBox compass = addCompass(b);
    const PageBox scaleBar = addScaleBar(b);
    placer.addBox(compass);
    placer.addBox(scaleBar);
    // Every dot is registered as an obstacle in this pass, before any label is placed; labelling
    // inside this loop would let a name cover a dot that comes later.
    for (const Dot& dot : dots) {
        if (!b.inBox(dot.at))
            continue;
        placer.addSpot({dot.at, dot.radius});
        page.spots.push_back({dot.at, dot.radius});
        PageCircle mark;
        mark.centre = dot.at;
        mark.radius = dot.radius;
        mark.filled = true;
        mark.clipped = true;
        if (dot.satellite < 0) {
            // A star: a dot with a white rim, so that two close stars stay two.
            mark.width = 0.15;
            mark.stroke = Ink::white;
        } else if (dot.hidden) {
            mark.fill = Ink::white;
            mark.width = 0.2;
        }
        b.add(mark);
        if (dot.satellite >= 0) {
            const FinderSatellite& s = sky.satellites[dot.satellite];
            page.objects.push_back(
                {s.name, "satellite", dot.at, s.sepArcsec, s.paDeg, s.magnitude});
            ++page.satellitesInBox;
        } else {
            page.objects.push_back({"star", "star", dot.at, dot.star->sepArcsec, dot.star->paDeg,
                                    dot.star->magnitude});
        }
    }

    // The satellites' names, then the brightest stars' magnitudes where there is room.
    const auto label = [&](const Dot& dot, const std::string& text, double size, bool standOff,
                           PagePoint away) {
        const double width = textWidthMm(text, size);
        const double height = (textAscent + textDescent) * size;
        const std::optional<PlacedLabel> placed =
            placer.place({dot.at, dot.radius}, away, width, height, standOff);
        // Without a free place the dot stays on the page unnamed, and false keeps it out of the
        // caller's count.
        if (!placed)
            return false;
        if (placed->leader) {
            PagePath leader = line(placed->leaderLine.from, placed->leaderLine.to, 0.15, true);
            b.add(leader);
        }
        // Text is set by its baseline, which lies the depth of the descenders above the bottom of
        // the box.
        b.add(pageText(text, placed->box.left, placed->box.bottom - textDescent * size, size));
        page.labels.push_back(placed->box);
        return true;
    };
    // The most crowded satellite first: its few free places are not taken by the others.
    std::vector<const Dot*> named;
    // The gap from a dot to the disc's edge or to the rim of the nearest other dot in the box,
    // whichever is smaller. At 20 mm from the centre of a 5 mm disc, with a 0.5 mm star 3 mm away,
    // it is min(15, 2.5) = 2.5. In front of the disc it is negative, so such a satellite goes
    // early.
    const auto room = [&](const Dot* dot) {
        double nearest = std::hypot(dot->at.x - page.centre.x, dot->at.y - page.centre.y) - equator;
        for (const Dot& other : dots) {
            if (&other != dot && b.inBox(other.at))
                nearest =
                    std::min(nearest, std::hypot(other.at.x - dot->at.x, other.at.y - dot->at.y) -
                                          other.radius);
        }
        return nearest;
    };
    for (const Dot& dot : dots) {
        if (dot.satellite >= 0 && b.inBox(dot.at))
            named.push_back(&dot);
    }
    std::vector<std::pair<double, const Dot*>> byRoom;
    for (const Dot* dot : named)
        byRoom.push_back({room(dot), dot});
    // Stable, so satellites with equal room keep their order and the same sky gives the same page.
    std::stable_sort(byRoom.begin(), byRoom.end(),
                     [](const auto& a, const auto& c) { return a.first < c.first; });
    for (const auto& [unused, dotPointer] : byRoom) {
        const Dot& dot = *dotPointer;
        const PagePoint away{dot.at.x - page.centre.x, dot.at.y - page.centre.y};
        const std::string& name = sky.satellites[dot.satellite].name;
        if (label(dot, dot.hidden ? name + " (behind)" : name, labelSize, true, away))
            ++page.satellitesLabelled;
    }
    // Satellites beyond the box: an arrow at its edge toward them, named beside it.
    for (const Dot& dot : dots) {
        if (dot.satellite < 0 || b.inBox(dot.at))
            continue;
        const double dx = dot.at.x - page.centre.x, dy = dot.at.y - page.centre.y;
        const double half = (page.chartBox.right - page.chartBox.left) / 2 - 5;
        // Stretches the offset until its larger part reaches a square 5 mm inside the box: with
        // half = 88, an offset of (200, 50) gives 0.44 and the tip (88, 22) from the centre. The
        // divisor cannot be zero, as the satellite is outside the box.
        const double reach = half / std::max(std::fabs(dx), std::fabs(dy));
        const PagePoint tip{page.centre.x + dx * reach, page.centre.y + dy * reach};
        const double length = std::hypot(dx, dy);
        const PagePoint from{tip.x - 5 * dx / length, tip.y - 5 * dy / length};
        addArrow(b, from, tip, 0.3, 1.5);
        const FinderSatellite& s = sky.satellites[dot.satellite];
        Dot edge{tip, 1.2, dot.satellite, nullptr};
        placer.addSpot({tip, 1.2});
        placer.addSpot({from, 0.6});
        // The preferred direction points back to the centre, since there is no space beyond the
        // edge. The result is ignored: satellitesLabelled counts only satellites within the box.
        label(edge, s.name + " " + fixed(s.sepArcsec, 0) + "\"", labelSize, true, {-dx, -dy});
    }
    std::vector<const Dot*> stars;
    for (const Dot& dot : dots) {
        if (dot.satellite < 0)
            stars.push_back(&dot);
    }
    // Smallest magnitude first, which is the brightest, so the limit on labels drops the faintest.
    std::stable_sort(stars.begin(), stars.end(), [](const Dot* a, const Dot* c) {
        return a->star->magnitude < c->star->magnitude;
    });
    int starLabels = 0;
    for (const Dot* dot : stars) {
        if (starLabels >= starLabelsAtMost)
            break;
        // Only a label that found a place counts towards the 40; a star in a crowded spot leaves
        // its turn to a fainter one.
        if (label(*dot, fixed(dot->star->magnitude, 1), starLabelSize, false,
                  {dot->at.x - page.centre.x, dot->at.y - page.centre.y}))
            ++starLabels;
    }

    addTable(b, sky);
    addLogBlock(b);
    return page;
}

// Positions are millimetres on the sheet with y downwards. The objects come as they were added:
// the planet, then the satellites and stars within the box; a satellite shown only by an arrow is
// not listed. Numbers go through exactText, not the rounding used for the printed table.
std::string pageGeometryJson(const FinderPage& page) {
    std::string out = "{\"instant_jd_ut\":" + exactText(page.julianDayUt) +
                      ",\"chart_centre_mm\":[" + exactText(page.centre.x) + "," +
                      exactText(page.centre.y) +
                      "],\"mm_per_arcsec\":" + exactText(page.mmPerArcsec) +
                      ",\"north_up_deg\":" + exactText(page.northUpDeg) +
                      ",\"mirrored\":" + (page.mirrored ? "true" : "false") + ",\"objects\":[";
    for (std::size_t i = 0; i < page.objects.size(); ++i) {
        const PageObject& o = page.objects[i];
        out += (i > 0 ? ",{\"name\":\"" : "{\"name\":\"") + o.name + "\",\"kind\":\"" + o.kind +
               "\",\"x_mm\":" + exactText(o.at.x) + ",\"y_mm\":" + exactText(o.at.y) +
               ",\"sep_arcsec\":" + exactText(o.sepArcsec) + ",\"pa_deg\":" + exactText(o.paDeg) +
               ",\"mag\":" + exactText(o.magnitude) + "}";
    }
    return out + "]}";
}

}  // namespace uf
