#pragma once
// What `identify` finds in one photograph, as one record: the request it was asked, the instant,
// the planet, the map from pixels to the sky and every source with its name, places and
// residuals. The writers (identify_writers.h) and the annotated picture only format it.
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "detection/detection.h"
#include "ephemeris/sky_offset.h"
#include "ephemeris/star_places.h"
#include "identify/identify.h"
#include "platform/photo/photo.h"

namespace uf {

// The options of one run.
struct IdentifyRequest {
    std::string image;
    std::optional<double> startJulianDay;  // --time: the start of the exposure, UT
    std::optional<double> exposure;        // seconds
    std::optional<double> scale;           // arc seconds per stored pixel
    double scaleTolerance = 0.05;          // relative: 5 % for --scale, 10 % from the optics
    std::optional<double> focalLength;     // millimetres
    std::optional<double> pixelSize;       // micrometres
    // The planet's centre, stored pixels; the position angle of the image's up as shown (with
    // its tolerance) and whether it is shown mirrored, each when given.
    std::optional<std::pair<double, double>> planet;
    std::optional<double> rotationDeg;
    double rotationToleranceDeg = 5;
    std::optional<bool> mirrored;
    std::string out;       // the annotated picture (PNG), or empty
    bool stars = false;    // name the field stars
    std::string starFile;  // and those of this catalogue (empty: the built-in stars alone)
    enum class Output { table, csv, json, mpc } output = Output::table;
    std::string observatory;  // the MPC observatory code of --mpc
};

// One source and what it is. Offsets are arc seconds; NaN where unknown.
struct IdentifiedSource {
    double x = 0, y = 0;               // stored pixels
    std::string name;                  // a satellite's name, "star", or empty
    int satellite = -1;                // the satellite's index (satellite order) when named one
    SkyOffset offset{NAN, NAN};        // from the planet's centre, east and north of date
    double raDeg = NAN, decDeg = NAN;  // the measured place (the frame of the WCS, or J2000.0)
    SkyOffset residual{NAN, NAN};      // measured minus predicted offset (of date)
    // From the planet's place and from Oberon's measured place: X the difference of right
    // ascension times cos dec, Y of declination; each beside its measured minus predicted.
    SkyOffset fromPlanet{NAN, NAN}, fromPlanetResidual{NAN, NAN};
    SkyOffset fromOberon{NAN, NAN}, fromOberonResidual{NAN, NAN};
    double snr = 0, flux = 0;
    double mag = NAN;
    unsigned flags = 0;
};

struct IdentifyRecord {
    double julianDay = 0;  // the middle of the exposure, UT
    bool identified = false;
    std::string reason;
    std::vector<std::string> warnings;
    Detection detection;
    int cellSize = 1;
    double planetX = NAN, planetY = NAN;    // the planet's centre, stored pixels
    std::optional<PixelSkyMap> map;         // cell pixels to offsets on the sky, when known
    double scale = NAN;                     // arc seconds per stored pixel
    double rotationDeg = NAN;               // position angle of the image's up as shown
    bool mirrored = false;                  // as shown
    std::vector<IdentifiedSource> sources;  // as the detection lists them
    // Each satellite's predicted place (satellite order): its offset of date and its cell pixel.
    std::vector<PredictedBody> predicted;
    std::vector<std::pair<double, double>> predictedPixels;
};

// Given the request, the photograph and the field stars to name; returns the record, or nullopt
// with a one-line reason in error when the photograph's instant is unknown or outside the years
// the command takes. A photograph in which nothing is identified is a record (identified false).
std::optional<IdentifyRecord> identifyPhoto(const IdentifyRequest& request, const Photo& photo,
                                            std::span<const CatalogueStar> stars,
                                            std::string& error);

}  // namespace uf
