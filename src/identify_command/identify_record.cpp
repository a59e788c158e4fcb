#include "identify_command/identify_record.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>

#include "cli/instant_range.h"
#include "data/constants.h"
#include "data/reference_data.h"
#include "ephemeris/planet_geometry.h"
#include "platform/photo/photo_wcs.h"
#include "sky/satellites_at.h"

namespace uf {
namespace {

constexpr int oberonIndex = 3;

// The middle of the exposure (Julian Day, UT): from --time and the exposure (--exposure or the
// file's), else the file's middle, else the file's start and the exposure; NaN when unknown.
double middleOfExposure(const IdentifyRequest& request, const Photo& photo) {
    const double exposure = request.exposure.value_or(photo.exposureSeconds.value_or(0));
    if (request.startJulianDay)
        return *request.startJulianDay + exposure / 2 / 86400;
    if (photo.middleJulianDayUt)
        return *photo.middleJulianDayUt;
    if (photo.startJulianDayUt)
        return *photo.startJulianDayUt + exposure / 2 / 86400;
    return NAN;
}

// The scale known before the fit: --scale, or the focal length and pixel size (the options', or
// the header's), in arc seconds per cell pixel.
ScaleHint scaleHintOf(const IdentifyRequest& request, const Photo& photo) {
    const int cell = photo.cellSize;
    if (request.scale)
        return {*request.scale * cell, request.scaleTolerance};
    const std::optional<double> focal =
        request.focalLength ? request.focalLength : photo.focalLengthMm;
    const std::optional<double> size = request.pixelSize ? request.pixelSize : photo.pixelSizeUm;
    if (focal && size && *focal > 0 && *size > 0)
        return {arcsecPerRadian * *size * 1e-3 / *focal * (request.pixelSize ? cell : 1), 0.10};
    return {};
}

// What the request knows of the orientation, as the fit takes it.
OrientationHint orientationHintOf(const IdentifyRequest& request, const Photo& photo) {
    OrientationHint orientation;
    orientation.upDeg = request.rotationDeg;
    orientation.toleranceDeg = request.rotationToleranceDeg;
    orientation.mirrored = request.mirrored;
    orientation.firstRowAtTop = photo.firstRowAtTop;
    return orientation;
}

// Stored pixels and the cell pixels of the grey image (a Bayer image's 2x2 cells).
struct Cells {
    int size = 1;
    double stored(double p) const { return size * p + 0.5 * (size - 1); }
    double ofStored(double s) const { return (s - 0.5 * (size - 1)) / size; }
};

// What a world coordinate system predicts: each satellite's cell pixel (nullopt outside the
// image), the planet's, and the map linearised there.
struct WcsPrediction {
    std::vector<std::optional<std::pair<double, double>>> pixels;
    std::optional<std::pair<double, double>> planet;
    std::optional<PixelSkyMap> map;
};

WcsPrediction predictThroughWcs(const PhotoWcs& wcs, const Photo& photo,
                                const PrecisePlanet& planet,
                                std::span<const PredictedBody> bodies) {
    const Cells cells{photo.cellSize};
    const double cell = photo.cellSize;
    WcsPrediction prediction;
    // The predicted places in the WCS's frame (ICRS): the offsets of date turned onto it.
    for (const PredictedBody& b : bodies) {
        const EquatorialPlace place =
            equatorialPlaceOf(directionOfSkyOffset(planet.sky, {b.east, b.north}));
        const std::optional<PhotoPixel> p = wcs.pixelOf({place.raDeg, place.decDeg});
        if (p && p->x >= -0.5 && p->y >= -0.5 && p->x < photo.width * cell &&
            p->y < photo.height * cell)
            prediction.pixels.push_back(std::make_pair(cells.ofStored(p->x), cells.ofStored(p->y)));
        else
            prediction.pixels.push_back(std::nullopt);
    }
    const EquatorialPlace planetPlace = equatorialPlaceOf(planet.sky.toward);
    const std::optional<PhotoPixel> centre = wcs.pixelOf({planetPlace.raDeg, planetPlace.decDeg});
    if (!centre)
        return prediction;
    prediction.planet = std::make_pair(cells.ofStored(centre->x), cells.ofStored(centre->y));
    auto offsetOf = [&](double x, double y) {
        const std::optional<SkyPlace> place = wcs.placeOf({x, y});
        if (!place)
            return SkyOffset{NAN, NAN};
        return skyOffsetOfPlace(planet.sky, place->raDeg, place->decDeg);
    };
    prediction.map = linearisedMap(
        prediction.planet->first, prediction.planet->second, offsetOf(centre->x, centre->y),
        offsetOf(centre->x + cell, centre->y), offsetOf(centre->x, centre->y + cell));
    return prediction;
}

// With a world coordinate system: the satellites sought at their predicted pixels, every source
// placed on the sky through it, and the map linearised at the planet's pixel.
void identifyThroughWcs(const PhotoWcs& wcs, const WcsPrediction& prediction,
                        const PrecisePlanet& planet, std::span<const SourcePoint> points,
                        IdentifyRecord& record, Identification& found) {
    if (!prediction.planet) {
        found.reason = "the planet's place is outside the world coordinates of the image";
        return;
    }
    record.map = prediction.map;
    const double scale = record.map ? mapScale(*record.map) : 0;
    const double tolerance = std::max(3.0, 2.5 / (scale > 0 ? scale : 1));
    found = identifyByPixels(points, prediction.pixels, tolerance);
    for (IdentifiedSource& source : record.sources) {
        const std::optional<SkyPlace> place = wcs.placeOf({source.x, source.y});
        if (!place)
            continue;
        source.raDeg = place->raDeg;
        source.decDeg = place->decDeg;
        source.offset = skyOffsetOfPlace(planet.sky, place->raDeg, place->decDeg);
    }
}

// Without one: the similarity fit on the sources' offsets from the planet, each source placed
// on the sky through the map it gives.
void identifyBySky(const IdentifyRequest& request, const Photo& photo, const PrecisePlanet& planet,
                   std::span<const SourcePoint> points, IdentifyRecord& record,
                   Identification& found) {
    const PlanetInImage& p = record.detection.planet;
    const ImageExtent extent{photo.width, photo.height, p.x, p.y, p.coreRadius};
    const OrientationHint orientation = orientationHintOf(request, photo);
    const ScaleHint hint = scaleHintOf(request, photo);
    found = identifyBySimilarity(points, record.predicted, extent, hint, orientation);
    const bool hinted = hint.arcsecPerPixel > 0 || orientation.upDeg || orientation.mirrored;
    if (!found.identified && hinted) {
        // What the dots fit without the hints: a fit they exclude is a wrong hint, or a wrong
        // header, and the refusal says so.
        OrientationHint none;
        none.firstRowAtTop = photo.firstRowAtTop;
        const Identification free =
            identifyBySimilarity(points, record.predicted, extent, ScaleHint{}, none);
        if (free.identified) {
            char text[240];
            std::snprintf(text, sizeof text,
                          "the satellites fit %.4g\"/px, up at PA %.1f%s, which the scale or "
                          "orientation given (or the file's) excludes",
                          mapScale(free.map) / photo.cellSize,
                          upPositionAngleDeg(free.map, photo.firstRowAtTop),
                          shownMirrored(free.map, photo.firstRowAtTop) ? ", mirrored" : "");
            found.reason = text;
        }
    }
    if (!found.identified)
        return;
    record.map = found.map;
    for (std::size_t j = 0; j < record.sources.size(); ++j) {
        IdentifiedSource& source = record.sources[j];
        skyOffsetOfPixel(*record.map, points[j].x, points[j].y, source.offset.east,
                         source.offset.north);
        const EquatorialPlace place =
            equatorialPlaceOf(directionOfSkyOffset(planet.sky, source.offset));
        source.raDeg = place.raDeg;
        source.decDeg = place.decDeg;
    }
}

// Field stars where they fall: each takes the nearest source left unnamed, within 3 pixels or 2
// arc seconds.
void nameFieldStars(std::span<const CatalogueStar> catalogue, const Photo& photo,
                    const PhotoWcs* wcs, const PrecisePlanet& planet,
                    std::span<const SourcePoint> points, IdentifyRecord& record) {
    const Cells cells{photo.cellSize};
    const PixelSkyMap& map = *record.map;
    const double year = julianYearOf((record.julianDay - julianDayJ2000) / daysPerCentury);
    const double perPixel = mapScale(map);
    const double reach = std::hypot(photo.width, photo.height) * perPixel;
    const double tolerance = std::max(3.0, 2.0 / perPixel);
    for (const StarDirection& star : starDirections(catalogue)) {
        const Vec3 direction = starDirectionAt(star, year);
        const SkyOffset offset = skyOffsetOfDirection(planet.sky, direction);
        if (!(std::hypot(offset.east, offset.north) < reach))
            continue;
        double x = 0, y = 0;
        if (wcs != nullptr) {
            const EquatorialPlace place = equatorialPlaceOf(direction);
            const std::optional<PhotoPixel> p = wcs->pixelOf({place.raDeg, place.decDeg});
            if (!p)
                continue;
            x = cells.ofStored(p->x);
            y = cells.ofStored(p->y);
        } else {
            pixelOfSkyOffset(map, offset.east, offset.north, x, y);
        }
        if (x < 0 || y < 0 || x > photo.width - 1 || y > photo.height - 1)
            continue;
        int nearest = -1;
        double best = tolerance;
        for (std::size_t j = 0; j < record.sources.size(); ++j) {
            const double d = std::hypot(points[j].x - x, points[j].y - y);
            if (d <= best && record.sources[j].name.empty() && points[j].usable) {
                best = d;
                nearest = static_cast<int>(j);
            }
        }
        if (nearest < 0)
            continue;
        IdentifiedSource& source = record.sources[static_cast<std::size_t>(nearest)];
        source.name = "star";
        source.residual = {source.offset.east - offset.east, source.offset.north - offset.north};
    }
}

// The offsets of each named satellite from the planet's place and from Oberon's measured place,
// as an astrometrist writes them, beside their measured minus predicted values.
void placeAgainstPlanetAndOberon(const PrecisePlanet& planet, IdentifyRecord& record) {
    const EquatorialPlace planetPlace = equatorialPlaceOf(planet.sky.toward);
    std::vector<EquatorialPlace> predicted;
    for (const PredictedBody& b : record.predicted)
        predicted.push_back(equatorialPlaceOf(directionOfSkyOffset(planet.sky, {b.east, b.north})));
    const IdentifiedSource* oberon = nullptr;
    for (const IdentifiedSource& s : record.sources)
        if (s.satellite == oberonIndex && std::isfinite(s.raDeg))
            oberon = &s;
    auto difference = [](const SkyOffset& a, const SkyOffset& b) {
        return SkyOffset{a.east - b.east, a.north - b.north};
    };
    for (IdentifiedSource& s : record.sources) {
        if (s.satellite < 0 || !std::isfinite(s.raDeg))
            continue;
        const EquatorialPlace& expected = predicted[static_cast<std::size_t>(s.satellite)];
        s.fromPlanet = raDecOffsetOf(planetPlace.raDeg, planetPlace.decDeg, s.raDeg, s.decDeg);
        s.fromPlanetResidual = difference(
            s.fromPlanet,
            raDecOffsetOf(planetPlace.raDeg, planetPlace.decDeg, expected.raDeg, expected.decDeg));
        if (oberon == nullptr)
            continue;
        const EquatorialPlace& oberonExpected = predicted[oberonIndex];
        s.fromOberon = raDecOffsetOf(oberon->raDeg, oberon->decDeg, s.raDeg, s.decDeg);
        s.fromOberonResidual =
            difference(s.fromOberon, raDecOffsetOf(oberonExpected.raDeg, oberonExpected.decDeg,
                                                   expected.raDeg, expected.decDeg));
    }
}

// The error, arc seconds, expected of a named satellite's measured offset: its centroid's (0.6
// FWHM over the SNR, and 0.05 pixel more), and 0.08" of the theory and the planet's centre.
double expectedErrorArcsec(const IdentifiedSource& s, double fwhm, double arcsecPerCell) {
    const double pixels = 0.6 * fwhm / std::max(1.0, s.snr) + 0.05;
    return std::hypot(pixels * arcsecPerCell, 0.08);
}

// The residuals of the named satellites in units of their expected errors, root mean square,
// with the satellites predicted at `julianDay`. Without a world coordinate system the map is
// fitted again (scale and turn about its centre, the mirror kept) to those predictions.
class ResidualFit {
  public:
    ResidualFit(const IdentifyRecord& record, std::span<const SourcePoint> points, bool throughWcs)
        : record_(record), points_(points), throughWcs_(throughWcs), sky_(data_) {}

    double at(double julianDay) {
        PrecisePlanet planet;
        const SatellitesOnSky predicted = sky_.at(julianDay, planet);
        const PixelSkyMap& map = *record_.map;
        const double perCell = mapScale(map);
        using Complex = std::complex<double>;
        std::vector<Complex> d, p;
        std::vector<double> error;
        for (std::size_t j = 0; j < record_.sources.size(); ++j) {
            const IdentifiedSource& s = record_.sources[j];
            if (s.satellite < 0)
                continue;
            const SatelliteOnSky& body = predicted[static_cast<std::size_t>(s.satellite)];
            p.push_back({body.sky.east, body.sky.north});
            if (throughWcs_) {
                // The measured place about the planet's place at that instant.
                const SkyOffset offset = skyOffsetOfPlace(planet.sky, s.raDeg, s.decDeg);
                d.push_back({offset.east, offset.north});
            } else {
                const Complex offset(points_[j].x - map.x0, points_[j].y - map.y0);
                d.push_back(map.mirrored ? std::conj(offset) : offset);
            }
            error.push_back(expectedErrorArcsec(s, record_.detection.fwhm, perCell));
        }
        Complex a = 1;
        if (!throughWcs_) {
            Complex num = 0;
            double den = 0;
            for (std::size_t i = 0; i < d.size(); ++i) {
                num += p[i] * std::conj(d[i]);
                den += std::norm(d[i]);
            }
            a = den > 0 ? num / den : Complex(map.aRe, map.aIm);
        }
        double sum = 0;
        for (std::size_t i = 0; i < d.size(); ++i)
            sum += std::norm((a * d[i] - p[i]) / error[i]);
        return d.empty() ? 0 : std::sqrt(sum / static_cast<double>(d.size()));
    }

  private:
    const IdentifyRecord& record_;
    std::span<const SourcePoint> points_;
    bool throughWcs_;
    const ReferenceData data_ = loadReferenceData();
    SatelliteSky sky_;
};

// The offset of time, days, within 12 hours either way, at which `score` is least: in steps of 10
// minutes, then of 1 minute about the best.
template <class Score>
double bestTimeOffset(double julianDay, Score score, double& least) {
    double best = 0;
    least = score(julianDay);
    for (int step = -72; step <= 72; ++step) {
        const double value = score(julianDay + step / 144.0);
        if (value < least) {
            least = value;
            best = step / 144.0;
        }
    }
    const double coarse = best;
    for (int step = -10; step <= 10; ++step) {
        const double value = score(julianDay + coarse + step / 1440.0);
        if (value < least) {
            least = value;
            best = coarse + step / 1440.0;
        }
    }
    return best;
}

// The instant that the sources fit best when named as `match` names them, on `map`: its shift
// from the record's instant (days, within 12 hours) and the residual there (ResidualFit's units).
struct BestFit {
    double shiftDays = 0;
    double residual = 0;
};

BestFit bestFitOfMatch(const IdentifyRecord& record, const Detection& detection,
                       const PixelSkyMap& map, const Identification& match,
                       std::span<const SourcePoint> points, bool throughWcs) {
    IdentifyRecord trial;
    trial.detection.fwhm = detection.fwhm;
    trial.map = map;
    trial.sources = record.sources;
    for (std::size_t j = 0; j < trial.sources.size(); ++j)
        trial.sources[j].satellite = match.bodyOfSource[j];
    ResidualFit fit(trial, points, throughWcs);
    BestFit best;
    best.shiftDays = bestTimeOffset(
        record.julianDay, [&](double jd) { return fit.at(jd); }, best.residual);
    return best;
}

// "2.9 h later than the file's time", "12 min earlier than --time".
std::string timeShiftText(double days, const IdentifyRequest& request) {
    const double minutes = days * 1440;
    char text[80];
    if (std::fabs(minutes) >= 90)
        std::snprintf(text, sizeof text, "%.1f h", std::fabs(minutes) / 60);
    else
        std::snprintf(text, sizeof text, "%.0f min", std::fabs(minutes));
    return std::string(text) + (minutes > 0 ? " later" : " earlier") + " than " +
           (request.startJulianDay ? "--time" : "the file's time");
}

// The residuals left by the named satellites: beyond what the noise explains, a refusal without
// world coordinates (the fit's scale and turn follow the wrong places) and a warning with them,
// each naming the time the residuals fit when another time explains them.
void checkResiduals(const IdentifyRequest& request, std::span<const SourcePoint> points,
                    bool throughWcs, IdentifyRecord& record) {
    if (!record.identified || !record.map)
        return;
    ResidualFit fit(record, points, throughWcs);
    const double now = fit.at(record.julianDay);
    // Synthetic photographs give at most some 2 (without world coordinates) and 4 (with them);
    // real ones, with their tracking and point spreads, more.
    const double limit = throughWcs ? 6 : 5;
    if (!(now > limit))
        return;
    double least = now;
    const double shift = bestTimeOffset(
        record.julianDay, [&](double jd) { return fit.at(jd); }, least);
    char text[200];
    std::snprintf(text, sizeof text,
                  "the residuals are %.1f times what the noise explains (at most %.0f)", now,
                  limit);
    std::string sentence = text;
    if (least < 0.5 * limit && std::fabs(shift) * 1440 >= 5)
        sentence += ": they fit a time " + timeShiftText(shift, request);
    if (throughWcs) {
        record.warnings.push_back(sentence);
    } else {
        record.identified = false;
        record.reason = sentence;
    }
}

// A fit at the photograph's time that failed, tried again at other times within 12 hours: when
// one fits beyond doubt, the refusal names that time.
void seekOtherTime(const IdentifyRequest& request, const Photo& photo,
                   std::span<const SourcePoint> points, const Detection& detection,
                   IdentifyRecord& record) {
    const ReferenceData data = loadReferenceData();
    SatelliteSky sky(data);
    const ImageExtent extent{photo.width, photo.height, detection.planet.x, detection.planet.y,
                             detection.planet.coreRadius};
    const OrientationHint orientation = orientationHintOf(request, photo);
    const ScaleHint hint = scaleHintOf(request, photo);
    double bestChance = 1e-6;
    std::optional<Identification> best;
    for (int step = -24; step <= 24; ++step) {
        if (step == 0)
            continue;
        const double shift = step / 48.0;
        std::vector<PredictedBody> bodies;
        for (const SatelliteOnSky& s : sky.at(record.julianDay + shift))
            bodies.push_back({s.sky.east, s.sky.north, s.magnitude});
        Identification other = identifyBySimilarity(points, bodies, extent, hint, orientation);
        if (other.identified && other.falseMatches < bestChance) {
            bestChance = other.falseMatches;
            best = std::move(other);
        }
    }
    if (!best)
        return;
    // The time that those sources fit best, the map fitted again at each.
    const BestFit fit = bestFitOfMatch(record, detection, best->map, *best, points, false);
    if (fit.residual < 4 && std::fabs(fit.shiftDays) * 1440 >= 5)
        record.reason += "; the satellites fit a time " + timeShiftText(fit.shiftDays, request);
}

// With world coordinates and no satellite near its place: the satellites sought at their places
// at other times within 12 hours; when two or more are found at one, the refusal names the time
// those sources fit best.
void seekOtherTimeThroughWcs(const IdentifyRequest& request, const Photo& photo,
                             const PhotoWcs& wcs, std::span<const SourcePoint> points,
                             const Detection& detection, IdentifyRecord& record) {
    const ReferenceData data = loadReferenceData();
    SatelliteSky sky(data);
    std::optional<Identification> best;
    int most = 1;
    for (int step = -72; step <= 72; ++step) {
        if (step == 0)
            continue;
        PrecisePlanet planet;
        std::vector<PredictedBody> bodies;
        for (const SatelliteOnSky& s : sky.at(record.julianDay + step / 144.0, planet))
            bodies.push_back({s.sky.east, s.sky.north, s.magnitude});
        const WcsPrediction prediction = predictThroughWcs(wcs, photo, planet, bodies);
        const double scale = prediction.map ? mapScale(*prediction.map) : 0;
        Identification other = identifyByPixels(points, prediction.pixels,
                                                std::max(3.0, 2.5 / (scale > 0 ? scale : 1)));
        const int matched = static_cast<int>(std::count_if(
            other.bodyOfSource.begin(), other.bodyOfSource.end(), [](int k) { return k >= 0; }));
        if (matched > most) {
            most = matched;
            best = std::move(other);
        }
    }
    if (!best || !record.map)
        return;
    const BestFit fit = bestFitOfMatch(record, detection, *record.map, *best, points, true);
    if (fit.residual < 3 && std::fabs(fit.shiftDays) * 1440 >= 5)
        record.reason += "; " + std::to_string(most) + " satellites fit a time " +
                         timeShiftText(fit.shiftDays, request);
}

// Uranus's visual magnitude at the instant: V(1,0) = -7.19 (Explanatory Supplement to the
// Astronomical Almanac, 1992) plus its distance modulus.
double planetMagnitude(const PrecisePlanet& planet) {
    return -7.19 + planet.geometry.distanceModulus;
}

}  // namespace

std::optional<IdentifyRecord> identifyPhoto(const IdentifyRequest& request, const Photo& photo,
                                            std::span<const CatalogueStar> stars,
                                            std::string& error) {
    IdentifyRecord record;
    record.julianDay = middleOfExposure(request, photo);
    if (!std::isfinite(record.julianDay)) {
        error = request.image + ": " +
                (photo.timeProblem.empty() ? "the file gives no time of the exposure"
                                           : photo.timeProblem) +
                ": give --time";
        return std::nullopt;
    }
    if (!isPhotoJulianDay(record.julianDay)) {
        error = request.image + ": the exposure's time is outside " + photoRangeText;
        return std::nullopt;
    }
    const Cells cells{photo.cellSize};
    record.cellSize = photo.cellSize;

    // The predictions, and through the world coordinates (when the file has them) the pixels.
    const ReferenceData data = loadReferenceData();
    SatelliteSky satellites(data);
    PrecisePlanet planet;
    for (const SatelliteOnSky& s : satellites.at(record.julianDay, planet))
        record.predicted.push_back({s.sky.east, s.sky.north, s.magnitude});
    std::string wcsError;
    const std::unique_ptr<PhotoWcs> wcs = PhotoWcs::fromHeader(photo.wcsHeader, wcsError);
    WcsPrediction prediction;
    if (wcs)
        prediction = predictThroughWcs(*wcs, photo, planet, record.predicted);

    // The planet where the user or the sky puts it: --planet, else the world coordinates'
    // place (within 20 pixels or 20 arc seconds, the error of a rough solution), else the
    // brightest thing in the image.
    std::optional<PlanetSeed> seed;
    if (request.planet) {
        seed = PlanetSeed{cells.ofStored(request.planet->first),
                          cells.ofStored(request.planet->second), 10};
    } else if (prediction.planet) {
        const double scale = prediction.map ? mapScale(*prediction.map) : 0;
        seed = PlanetSeed{prediction.planet->first, prediction.planet->second,
                          std::max(20.0, scale > 0 ? 20 / scale : 0.0)};
    }
    const GreyImage grey{photo.width, photo.height, photo.pixels};
    record.detection = detectSources(grey, seed);
    // Without world coordinates or --planet, the brightest thing may be a star: when the
    // satellites fit about none of it, every other bright compact thing is tried, and the one
    // they fit about is the planet; when they fit about two, the photograph is refused.
    int planetsFitted = 0;
    if (!wcs && !request.planet && record.detection.found) {
        auto fits = [&](const Detection& d) {
            std::vector<SourcePoint> trial;
            for (const DetectedSource& s : d.sources)
                trial.push_back({s.x, s.y, s.flux, s.snr, (s.flags & sourceHotPixel) == 0});
            const ImageExtent extent{photo.width, photo.height, d.planet.x, d.planet.y,
                                     d.planet.coreRadius};
            return identifyBySimilarity(trial, record.predicted, extent,
                                        scaleHintOf(request, photo),
                                        orientationHintOf(request, photo))
                .identified;
        };
        if (!fits(record.detection)) {
            std::optional<PlanetSeed> chosen;
            for (const PlanetSeed& candidate : record.detection.otherCandidates) {
                const Detection other = detectSources(grey, candidate);
                if (other.found && fits(other)) {
                    ++planetsFitted;
                    chosen = candidate;
                }
            }
            if (planetsFitted == 1)
                record.detection = detectSources(grey, chosen);
        }
    }
    const Detection& detection = record.detection;
    if (detection.crowdedCount > 0)
        record.warnings.push_back("a crowded field: " + std::to_string(detection.crowdedCount) +
                                  " sources above twice the noise; sources sought above " +
                                  std::to_string(static_cast<int>(detection.thresholdSigma)) +
                                  " times the noise");

    std::vector<SourcePoint> points;
    for (const DetectedSource& s : detection.sources) {
        points.push_back({s.x, s.y, s.flux, s.snr, (s.flags & sourceHotPixel) == 0});
        IdentifiedSource source;
        source.x = cells.stored(s.x);
        source.y = cells.stored(s.y);
        source.snr = s.snr;
        source.flux = s.flux;
        source.flags = s.flags;
        record.sources.push_back(source);
    }

    Identification found;
    double planetX = detection.planet.x, planetY = detection.planet.y;
    if (!detection.found) {
        found.reason = detection.problem;
    } else if (wcs) {
        identifyThroughWcs(*wcs, prediction, planet, points, record, found);
    } else {
        identifyBySky(request, photo, planet, points, record, found);
        if (found.identified) {
            planetX = record.map->x0;
            planetY = record.map->y0;
        }
    }
    if (planetsFitted > 1) {
        found.identified = false;
        found.reason = "the satellites fit about " + std::to_string(planetsFitted) +
                       " bright things that could each be the planet: give --planet";
    }
    record.identified = found.identified;
    record.reason = found.reason;
    record.planetX = cells.stored(planetX);
    record.planetY = cells.stored(planetY);

    // Names, residuals and magnitudes of the identified satellites.
    std::vector<double> zeroPoints;
    if (found.identified)
        for (std::size_t j = 0; j < record.sources.size(); ++j) {
            const int k = found.bodyOfSource[j];
            if (k < 0)
                continue;
            IdentifiedSource& source = record.sources[j];
            const PredictedBody& body = record.predicted[static_cast<std::size_t>(k)];
            source.name = trimmedName(data.satellites[static_cast<std::size_t>(k)].name);
            source.satellite = k;
            source.residual = {source.offset.east - body.east, source.offset.north - body.north};
            if (source.flux > 0)
                zeroPoints.push_back(body.magnitude + 2.5 * std::log10(source.flux));
        }
    if (found.identified && record.map && !stars.empty())
        nameFieldStars(stars, photo, wcs.get(), planet, points, record);
    if (!zeroPoints.empty()) {
        std::sort(zeroPoints.begin(), zeroPoints.end());
        const double zero = zeroPoints[zeroPoints.size() / 2];
        for (IdentifiedSource& source : record.sources)
            if (source.flux > 0)
                source.mag = zero - 2.5 * std::log10(source.flux);
    }
    // The planet as bright as the satellites say: a planet that is not saturated and fainter
    // than Uranus by 1.5 magnitudes or more beside them is something else (a galaxy's core, a
    // star), and the dots a chance pattern.
    if (found.identified && !zeroPoints.empty() && detection.planet.flux > 0 &&
        !detection.planet.saturated) {
        const double zero = zeroPoints[zeroPoints.size() / 2];
        const double seen = zero - 2.5 * std::log10(detection.planet.flux);
        const double expected = planetMagnitude(planet);
        if (seen > expected + 1.5) {
            char text[200];
            std::snprintf(text, sizeof text,
                          "the planet is too faint beside the satellites: magnitude %.1f where "
                          "Uranus is %.1f",
                          seen, expected);
            record.identified = false;
            record.reason = text;
        }
    }
    if (record.identified)
        checkResiduals(request, points, wcs != nullptr, record);
    else if (!wcs && detection.found && !found.identified)
        seekOtherTime(request, photo, points, detection, record);
    else if (wcs && detection.found && !found.identified && prediction.planet)
        seekOtherTimeThroughWcs(request, photo, *wcs, points, detection, record);
    if (!record.identified) {
        // Nothing named, measured or claimed of the orientation when refused.
        for (IdentifiedSource& source : record.sources) {
            source.name.clear();
            source.satellite = -1;
            source.residual = {NAN, NAN};
            source.mag = NAN;
        }
        if (!wcs && found.identified) {
            record.map.reset();
            for (IdentifiedSource& source : record.sources) {
                source.offset = {NAN, NAN};
                source.raDeg = source.decDeg = NAN;
            }
        }
    } else {
        placeAgainstPlanetAndOberon(planet, record);
    }
    if (record.map) {
        record.scale = mapScale(*record.map) / photo.cellSize;
        record.rotationDeg = upPositionAngleDeg(*record.map, photo.firstRowAtTop);
        record.mirrored = shownMirrored(*record.map, photo.firstRowAtTop);
        for (const PredictedBody& b : record.predicted) {
            double x = 0, y = 0;
            pixelOfSkyOffset(*record.map, b.east, b.north, x, y);
            record.predictedPixels.push_back({x, y});
        }
    }
    return record;
}

}  // namespace uf
