#pragma once
// A finder chart laid out on a sheet of paper: the planet's disc and ring at their true size and
// tilt, each satellite as a dot sized by its magnitude with its name, the field stars with their
// magnitudes, the compass, a scale bar, the field circle or sensor frame, a title block, a table
// of the satellites and a log block to fill in at the telescope. Everything on the sky goes
// through the chart's own conversion (chart/orientation.h) with millimetres for pixels, so the
// page is turned and mirrored exactly as the screen chart is.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_view.h"
#include "data/reference_data.h"
#include "ephemeris/satellite_theory.h"
#include "ephemeris/sky_offset.h"
#include "print/label_placement.h"
#include "print/page_items.h"

namespace uf {

enum class Paper { a4, letter };

struct PaperSize {
    double width = 0;  // mm
    double height = 0;
};

PaperSize paperSize(Paper paper);

// One satellite at the page's instant.
struct FinderSatellite {
    std::string name;      // "Ariel" ...
    ChartOffset chart;     // the chart's offsets (planet radii), after the half turn of the view
    double sepArcsec = 0;  // from the planet's centre
    double paDeg = 0;      // position angle, north through east
    double magnitude = 0;
};

// One field star at the page's instant.
struct FinderStar {
    double x = 0;  // the chart's offsets (planet radii), after the half turn, as StarPlot has them
    double y = 0;
    double sepArcsec = 0;
    double paDeg = 0;
    double magnitude = 0;
};

// The sky of one page.
struct FinderSky {
    double julianDayUt = 0;
    // The planet record, the orientation (rotation, southUp, mirrored, zenithUp) and the chart's
    // constants; its scale and frame are the layout's.
    ChartView view;
    std::array<FinderSatellite, satelliteCount> satellites{};
    std::vector<FinderStar> stars;
    double planetMagnitude = 0;
    std::optional<double> altitudeDeg;  // the planet's, with a site
    std::optional<double> azimuthDeg;
};

// The words of the title block, each a line or part of one; empty ones are left out. The
// orientation's words the layout gives itself.
struct FinderWords {
    std::string instantUt;     // "2026-12-22 21:00:00 UT"
    std::string instantLocal;  // with --local: "local 2026-12-22 22:00:00 CET"
    std::string site;
    std::string equipment;
    std::string theory;
};

// What the page shows of the sky.
struct FinderFrame {
    Paper paper = Paper::a4;
    double fieldArcsec = 0;         // the width of the chart's box on the sky
    double fieldCircleArcsec = 0;   // the eyepiece's true field, diameter; 0: none
    std::vector<SkyOffset> sensor;  // the sensor's corners on the sky, in order; empty: none
};

// One object of the page as its JSON lists it: where it is drawn and what it is.
struct PageObject {
    std::string name;
    std::string kind;  // "satellite", "star", "planet"
    PagePoint at;      // mm
    double sepArcsec = 0;
    double paDeg = 0;
    double magnitude = 0;
};

struct FinderPage {
    PageSheet sheet;   // the page's size and items; its clip is the chart's box
    PageBox chartBox;  // mm
    // The geometry: the planet's centre on the page, the scale, the direction of north on the
    // page (degrees clockwise from up) and whether east lies clockwise of north (a mirror image).
    double julianDayUt = 0;
    PagePoint centre;
    double mmPerArcsec = 0;
    double northUpDeg = 0;
    bool mirrored = false;
    std::vector<PageObject> objects;  // the planet, the satellites within the box, the stars drawn
    // For checks of the placement: the dots and the disc, and the labels placed.
    std::vector<PageSpot> spots;
    PageSpot disc;
    std::vector<PageBox> labels;
    int satellitesLabelled = 0;
    int satellitesInBox = 0;
};

// Given the sky, the words and the frame; returns the page.
FinderPage layoutFinderPage(const FinderSky& sky, const FinderWords& words,
                            const FinderFrame& frame);

// The default width of the chart on the sky: Oberon's orbit with a margin around it, arc seconds,
// at the distance of the planet (AU).
double defaultFieldArcsec(const ReferenceData& data, double distanceAu);

// The radius of a dot for a magnitude, mm: from 0.4 mm (16.5 and fainter) to 2 mm (9.2 and
// brighter), in proportion between.
double dotRadiusMm(double magnitude);

// The page's geometry as one line of JSON: instant_jd_ut, chart_centre_mm, mm_per_arcsec,
// north_up_deg, mirrored, objects [{name, kind, x_mm, y_mm, sep_arcsec, pa_deg, mag}]; numbers in
// the shortest text that reads back to the same double.
std::string pageGeometryJson(const FinderPage& page);

}  // namespace uf
