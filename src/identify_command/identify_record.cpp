#include "identify_command/identify_record.h"

#include <algorithm>
#include <cmath>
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
        return {*request.scale * cell, 0.05};
    const std::optional<double> focal =
        request.focalLength ? request.focalLength : photo.focalLengthMm;
    const std::optional<double> size = request.pixelSize ? request.pixelSize : photo.pixelSizeUm;
    if (focal && size && *focal > 0 && *size > 0)
        return {arcsecPerRadian * *size * 1e-3 / *focal * (request.pixelSize ? cell : 1), 0.10};
    return {};
}

// Stored pixels and the cell pixels of the grey image (a Bayer image's 2x2 cells).
struct Cells {
    int size = 1;
    double stored(double p) const { return size * p + 0.5 * (size - 1); }
    double ofStored(double s) const { return (s - 0.5 * (size - 1)) / size; }
};

// With a world coordinate system: the satellites sought at their predicted pixels, every source
// placed on the sky through it, and the map linearised at the planet's pixel.
void identifyThroughWcs(const PhotoWcs& wcs, const Photo& photo, const PrecisePlanet& planet,
                        std::span<const SourcePoint> points, IdentifyRecord& record,
                        Identification& found) {
    const Cells cells{photo.cellSize};
    const double cell = photo.cellSize;
    // The predicted places in the WCS's frame (ICRS): the offsets of date turned onto it.
    std::vector<std::optional<std::pair<double, double>>> pixels;
    for (const PredictedBody& b : record.predicted) {
        const EquatorialPlace place =
            equatorialPlaceOf(directionOfSkyOffset(planet.sky, {b.east, b.north}));
        const std::optional<PhotoPixel> p = wcs.pixelOf({place.raDeg, place.decDeg});
        if (p && p->x >= -0.5 && p->y >= -0.5 && p->x < photo.width * cell &&
            p->y < photo.height * cell)
            pixels.push_back(std::make_pair(cells.ofStored(p->x), cells.ofStored(p->y)));
        else
            pixels.push_back(std::nullopt);
    }
    const EquatorialPlace planetPlace = equatorialPlaceOf(planet.sky.toward);
    const std::optional<PhotoPixel> centre = wcs.pixelOf({planetPlace.raDeg, planetPlace.decDeg});
    if (!centre) {
        found.reason = "the planet's place is outside the world coordinates of the image";
        return;
    }
    auto offsetOf = [&](double x, double y) {
        const std::optional<SkyPlace> place = wcs.placeOf({x, y});
        if (!place)
            return SkyOffset{NAN, NAN};
        return skyOffsetOfPlace(planet.sky, place->raDeg, place->decDeg);
    };
    record.map = linearisedMap(
        cells.ofStored(centre->x), cells.ofStored(centre->y), offsetOf(centre->x, centre->y),
        offsetOf(centre->x + cell, centre->y), offsetOf(centre->x, centre->y + cell));
    const double scale = record.map ? mapScale(*record.map) : 0;
    const double tolerance = std::max(3.0, 2.5 / (scale > 0 ? scale : 1));
    found = identifyByPixels(points, pixels, tolerance);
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
    OrientationHint orientation;
    orientation.upDeg = request.rotationDeg;
    orientation.toleranceDeg = request.rotationToleranceDeg;
    orientation.mirrored = request.mirrored;
    orientation.firstRowAtTop = photo.firstRowAtTop;
    found = identifyBySimilarity(points, record.predicted, extent, scaleHintOf(request, photo),
                                 orientation);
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

}  // namespace

std::optional<IdentifyRecord> identifyPhoto(const IdentifyRequest& request, const Photo& photo,
                                            std::span<const CatalogueStar> stars,
                                            std::string& error) {
    IdentifyRecord record;
    record.julianDay = middleOfExposure(request, photo);
    if (!std::isfinite(record.julianDay)) {
        error = request.image + ": the file gives no time of the exposure: give --time";
        return std::nullopt;
    }
    if (!isPhotoJulianDay(record.julianDay)) {
        error = request.image + ": the exposure's time is outside " + photoRangeText;
        return std::nullopt;
    }
    const Cells cells{photo.cellSize};
    record.cellSize = photo.cellSize;
    record.detection = detectSources(GreyImage{photo.width, photo.height, photo.pixels});
    const Detection& detection = record.detection;

    // The predictions.
    const ReferenceData data = loadReferenceData();
    SatelliteSky satellites(data);
    PrecisePlanet planet;
    for (const SatelliteOnSky& s : satellites.at(record.julianDay, planet))
        record.predicted.push_back({s.eastArcsec, s.northArcsec, s.magnitude});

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

    std::string wcsError;
    const std::unique_ptr<PhotoWcs> wcs = PhotoWcs::fromHeader(photo.wcsHeader, wcsError);
    Identification found;
    double planetX = detection.planet.x, planetY = detection.planet.y;
    if (!detection.found) {
        found.reason = detection.problem;
    } else if (wcs) {
        identifyThroughWcs(*wcs, photo, planet, points, record, found);
    } else {
        identifyBySky(request, photo, planet, points, record, found);
        if (found.identified) {
            planetX = record.map->x0;
            planetY = record.map->y0;
        }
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
    if (found.identified)
        placeAgainstPlanetAndOberon(planet, record);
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
