#pragma once
// What the chart draws: the view settings, the chart's constants and the planet, satellite and
// marker records. The application state holds one of these; the chart sees nothing else of it.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "data/reference_data.h"
#include "ephemeris/planet_geometry.h"
#include "ephemeris/satellite_theory.h"
#include "ephemeris/sky_offset.h"

namespace uf {

// The plot box (pixels, inclusive), the planet's centre and the vertical aspect.
struct ChartFrame {
    std::int16_t left = 0;    // 191
    std::int16_t right = 0;   // 639
    std::int16_t top = 0;     // 80
    std::int16_t bottom = 0;  // 400
    double centreX = 0;       // 416.0, pixel column of the planet's centre
    double centreY = 0;       // 240.0, pixel row of the planet's centre
    double yAspect = 0;       // 1.0, applied to every vertical offset
};

// The chart's box on the 640x480 screen: columns 191 to 639, rows 80 to 400.
inline void placeChartBox(ChartFrame& frame) {
    frame.left = 191;
    frame.right = 639;
    frame.top = 80;
    frame.bottom = 400;
}

// The planet's centre in the box, pixel (416, 240), and the vertical aspect 1, as the start
// dialog sets them.
inline void centreChart(ChartFrame& frame) {
    frame.centreX = 416.0;
    frame.centreY = 240.0;
    frame.yAspect = 1.0;
}

// One satellite's marker on the screen.
struct SatellitePlot {
    std::int16_t previousX = 0;  // marker of the previous pass; (0, 0) after a reset
    std::int16_t previousY = 0;
    std::int16_t currentX = 0;  // marker of this pass; (0, 0) when off the chart
    std::int16_t currentY = 0;
    std::int16_t savedColour = 0;  // colour under the current marker before it was drawn
};

// One field star for this pass: its place, from the application, and where the chart drew it.
struct StarPlot {
    Vec3 direction;           // toward the star at the chart's instant (proper motion applied),
                              // mean equator and equinox of J2000, of about unit length
    double magnitude = 0;     // the catalogue's magnitude
    double x = 0;             // right on the chart, planet equatorial radii (as ChartOffset x)
    double y = 0;             // up the chart, planet equatorial radii (as ChartOffset y)
    std::int16_t pixelX = 0;  // centre pixel, set when drawn
    std::int16_t pixelY = 0;
    bool drawn = false;  // inside the plot box and not behind the disc
};

// One pixel a label or the compass painted, in its colour; the next pass gives it back the
// background where it still shows that colour.
struct OverlayPixel {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t colour = 0;
};

// The cross of a star on the screen: its centre pixel and the length of its four arms.
struct StarMark {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t arm = 0;  // pixels
};

// The field of the observer's eyepiece or camera: drawn with the chart about the planet's centre,
// turned and mirrored with it, clipped to the box; and the side panel's lines about it.
struct FieldMarks {
    double circleRadiusArcsec = 0;            // the eyepiece's field circle on the sky; 0: none
    bool frameShown = false;                  // the sensor's frame
    std::array<SkyOffset, 4> frameCorners{};  // arc seconds from the planet's centre, in the
                                              // order its edges join them
    std::vector<std::string> panelLines;      // the side panel's rows 18 to 21, 22 columns each

    bool empty() const { return circleRadiusArcsec == 0 && !frameShown && panelLines.empty(); }
};

struct ChartView {
    // The view settings.
    double scale = 0;  // pixels per chart unit (arc second at 1 AU)
    std::int16_t southUp = 0;
    double trailsOn = 0;  // 0 or 1
    std::int16_t gridShown = 0;
    std::int16_t mirrored = 0;        // 1: ring and markers reflected left to right (star diagonal)
    std::int16_t precise = 0;         // 1: the precise chart, named in the side panel
    double telescopeFocalLength = 0;  // mm, where each visit of the eyepiece view starts
    double rotation = 0;  // degrees: the direction this far from north through east points up,
                          // before the half turn of a south-up chart (chart/orientation.h)
    ChartFrame frame;

    // The chart's constants, set once at start-up.
    double uranusSemiDiameter = 0;  // chart units
    double ringRadius = 0;          // chart units
    double polarRatio = 0;          // equatorial over polar radius
    std::int16_t ringColour = 0;
    std::array<std::string, 2> orientationText;  // status line: north up, south up

    // The records drawn.
    PlanetGeometry planet;
    std::array<ChartOffset, satelliteCount> satellites{};
    std::array<SatellitePlot, satelliteCount> plots{};

    // Field stars (--stars): shown at all, the faintest magnitude shown, the stars of this pass
    // and the crosses on the screen, which the next pass erases.
    bool starsShown = false;
    double starLimit = 17;
    std::vector<StarPlot> stars;
    std::vector<StarMark> starMarks;
    std::string starCountText;  // the side panel's star lines as last written; "": write again

    // Labels (--labels): each satellite's initial beside its marker, those off the chart named at
    // the box's edge, the compass on a turned or mirrored chart, and the pixels they painted.
    bool labelsShown = false;
    bool nightColours = false;  // every satellite in the brightest red, frame and ring dimmer
    bool zenithUp = false;      // the rotation turns the zenith up (down when south up)
    std::vector<OverlayPixel> overlay;
    std::string panelText;                 // the observer's panel as last written; "": write again
    bool starFileLoaded = false;           // a star file of the user's besides the built-in stars
    double starsFaintestNear = -INFINITY;  // the faintest magnitude, within the limit, of the
                                           // stars loaded within a degree of the planet

    // The observer's equipment: its field, and the aperture (mm; 0: none known) and seeing (arc
    // seconds) for which the observer's panel says which satellites the telescope shows.
    FieldMarks field;
    double apertureMm = 0;
    double seeingArcsec = 0;
};

// The view at start-up: the chart's constants (the planet's and ring's sizes, the ring's
// colour, the orientation texts), the scale at defaultScale, the telescope's focal length at
// defaultTelescopeFocalLength and the chart box placed; everything else zero or empty.
ChartView startUpView();

}  // namespace uf
