#pragma once
// Which source in a photograph is which satellite: with a world coordinate system, the nearest
// source to each predicted pixel; without one, a similarity (scale, rotation, mirror) that maps
// the sources' offsets from the planet onto the predicted pattern, accepted only when a false
// match of that quality is improbable among all the hypotheses tried.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ephemeris/sky_offset.h"

namespace uf {

// A body whose place is predicted: its offset from the planet's centre on the sky, arc seconds
// east and north, and its visual magnitude.
struct PredictedBody {
    double east = 0;
    double north = 0;
    double magnitude = 0;
};

// A source as the identification sees it: pixels along the stored axes, flux and SNR.
struct SourcePoint {
    double x = 0;
    double y = 0;
    double flux = 0;
    double snr = 0;
    bool usable = true;  // false for hot pixels and the like: never a satellite
};

// The map from pixels to the sky: east + i north = a (d) with d = (x - x0) + i (y - y0), or
// a (conj d) when mirrored; a = scale x e^(i angle), arc seconds per pixel.
struct PixelSkyMap {
    double x0 = 0, y0 = 0;
    double aRe = 1, aIm = 0;
    bool mirrored = false;
};

// Given the map and a pixel; returns its offset from the planet, arc seconds east and north.
void skyOffsetOfPixel(const PixelSkyMap& map, double x, double y, double& east, double& north);
// Given the map and an offset on the sky (arc seconds); returns the pixel.
void pixelOfSkyOffset(const PixelSkyMap& map, double east, double north, double& x, double& y);
// Arc seconds per pixel.
double mapScale(const PixelSkyMap& map);

// The map that a world coordinate system gives about the pixel (x0, y0), taken as linear there:
// from the sky offsets (of date, about the planet) of that pixel and of its neighbours one pixel
// further along x and along y. The turn and scale come from the step along x, the mirror from
// the sign of the two steps' determinant. Nullopt when an offset is not finite.
std::optional<PixelSkyMap> linearisedMap(double x0, double y0, const SkyOffset& atPixel,
                                         const SkyOffset& alongX, const SkyOffset& alongY);

// The position angle (degrees from north through east, in [0, 360)) of the image's up as it is
// shown: toward smaller y when the first row is shown at the top, toward larger y otherwise.
double upPositionAngleDeg(const PixelSkyMap& map, bool firstRowAtTop);

// Whether the image as shown is mirrored (east a quarter turn clockwise from north, as a
// diagonal mirror or an odd number of reflections shows the sky). In stored axes with rows going
// up, an unmirrored image is the mirrored form of the map (a conj d).
bool shownMirrored(const PixelSkyMap& map, bool firstRowAtTop);

// What is known of the scale before the fit.
struct ScaleHint {
    double arcsecPerPixel = 0;  // 0: unknown
    double tolerance = 0.05;    // relative
};

// What is known of the orientation before the fit: the position angle of the image's up as
// shown and whether it is mirrored, each when known (for a map, as upPositionAngleDeg and
// shownMirrored read it).
struct OrientationHint {
    std::optional<double> upDeg;
    double toleranceDeg = 5;
    std::optional<bool> mirrored;
    bool firstRowAtTop = true;
};

// The image's extent, for which predicted places can be seen: inside the image and outside the
// planet's core.
struct ImageExtent {
    int width = 0;
    int height = 0;
    double planetX = 0, planetY = 0;
    double coreRadius = 0;
};

struct Identification {
    bool identified = false;
    std::string reason;             // why not, or how (a short sentence)
    PixelSkyMap map;                // when identified
    std::vector<int> bodyOfSource;  // per source: the index of its body, or -1
    double falseMatches = 0;        // expected number of chance matches as good (similarity fit)
    int hypotheses = 0;             // hypotheses tried
    bool ambiguousMirror = false;   // refused: the mirrored fit explains the sources as well
};

// Without a world coordinate system: the similarity fit. sources are the detected sources (the
// planet not among them); bodies the five satellites' predictions. Refuses (identified false,
// reason set) with fewer than two satellites visible, or when no hypothesis is better than
// chance by a wide margin, or when two disagreeing hypotheses both are.
Identification identifyBySimilarity(std::span<const SourcePoint> sources,
                                    std::span<const PredictedBody> bodies,
                                    const ImageExtent& extent, const ScaleHint& hint,
                                    const OrientationHint& orientation = {});

// With the predicted pixels of the bodies (from a world coordinate system; nullopt where a body
// falls outside the image): each body takes the nearest usable source within tolerance pixels,
// a source at most one body. Identified when at least one body is matched.
Identification identifyByPixels(std::span<const SourcePoint> sources,
                                std::span<const std::optional<std::pair<double, double>>> pixels,
                                double tolerance);

}  // namespace uf
