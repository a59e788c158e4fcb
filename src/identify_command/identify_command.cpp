#include "identify_command/identify_command.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "cli/output_check.h"
#include "data/constants.h"
#include "data/reference_data.h"
#include "detection/detection.h"
#include "ephemeris/built_in_stars.h"
#include "ephemeris/sky_offset.h"
#include "ephemeris/star_places.h"
#include "identify/identify.h"
#include "identify_command/annotated_photo.h"
#include "platform/photo/photo.h"
#include "platform/photo/photo_wcs.h"
#include "platform/star_file_input.h"
#include "sky/satellites_at.h"
#include "time/julian_day.h"
#include "time/ut_date_text.h"

namespace uf {
namespace {

struct Usage {
    std::string message;
};

struct Request {
    std::string image;
    std::string timeText;
    std::optional<double> exposure;
    std::optional<double> scale;
    std::optional<double> focalLength;
    std::optional<double> pixelSize;
    std::string out;
    bool stars = false;
    std::string starFile;  // empty: the built-in stars alone
    bool csv = false;
    bool json = false;
};

// One row of the table: a source and what it is.
struct Row {
    double x = 0, y = 0;  // stored pixels
    std::string name;     // a satellite's name, or empty
    double east = NAN, north = NAN;
    double ra = NAN, dec = NAN;
    double residualEast = NAN, residualNorth = NAN;
    double snr = 0, flux = 0;
    double mag = NAN;
    unsigned flags = 0;
};

double julianDayOfText(const std::string& text) {
    WrittenDate date;
    const DateProblem problem = parseUtDateTime(text, date);
    if (problem != DateProblem::none)
        throw Usage{"--time: '" + text + "' " + dateProblemText(problem)};
    return calendarToJulianDay(date.month, date.day, date.year, date.utPacked).julianDay;
}

Vec3 directionOf(const SkyBasis& sky, double east, double north) {
    const double e = east / arcsecPerRadian, n = north / arcsecPerRadian;
    return Vec3{sky.toward.x + e * sky.east.x + n * sky.north.x,
                sky.toward.y + e * sky.east.y + n * sky.north.y,
                sky.toward.z + e * sky.east.z + n * sky.north.z};
}

SkyPlace placeOfDirection(const Vec3& v) {
    double ra = std::atan2(v.y, v.x) * degPerRad;
    if (ra < 0)
        ra += 360;
    return SkyPlace{ra, std::atan2(v.z, std::hypot(v.x, v.y)) * degPerRad};
}

std::string flagText(unsigned flags) {
    std::string text;
    auto add = [&](unsigned bit, const char* word) {
        if (flags & bit)
            text += (text.empty() ? "" : "|") + std::string(word);
    };
    add(sourceHotPixel, "hot");
    add(sourceBlend, "blend");
    add(sourceInGlare, "glare");
    add(sourceAtEdge, "edge");
    return text;
}

nlohmann::json numberOrNull(double value, double unit) {
    if (!std::isfinite(value))
        return nullptr;
    return std::round(value / unit) * unit;
}

std::string fixed(double value, int decimals) {
    if (!std::isfinite(value))
        return "";
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

Request parseRequest(const std::vector<std::string>& args, CLI::App& app) {
    Request request;
    app.add_option("IMAGE", request.image, "the photograph: FITS, PNG, JPEG or TIFF")->required();
    app.add_option("--time", request.timeText,
                   "the start of the exposure, YYYY-MM-DDTHH:MM[:SS] Universal Time (instead of "
                   "the file's)");
    app.add_option("--exposure", request.exposure,
                   "the exposure (or the stack's span), seconds (instead of the file's)");
    CLI::Option* scale =
        app.add_option("--scale", request.scale, "the scale, arc seconds per pixel");
    CLI::Option* focal =
        app.add_option("--focal-length", request.focalLength, "the focal length, millimetres");
    CLI::Option* pixel =
        app.add_option("--pixel-size", request.pixelSize, "the pixel size, micrometres");
    scale->excludes(focal)->excludes(pixel);
    focal->needs(pixel);
    pixel->needs(focal);
    app.add_option("--out", request.out, "write the annotated photograph (PNG) to this file");
    CLI::Option* csv = app.add_flag("--csv", request.csv, "the table as CSV");
    CLI::Option* json = app.add_flag("--json", request.json, "the result as one JSON object");
    csv->excludes(json);
    CLI::Option* stars =
        app.add_option("--stars", request.starFile,
                       "name the field stars where they fall: the built-in Tycho-2 stars, and with "
                       "FILE those of a CSV catalogue (as the chart's --stars reads it)")
            ->expected(0, 1);
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
    request.stars = stars->count() > 0;
    if (request.exposure && !(*request.exposure >= 0 && *request.exposure < 1e6))
        throw Usage{"--exposure: give the seconds of the exposure, 0 or more"};
    if (request.scale && !(*request.scale > 0 && *request.scale < 1000))
        throw Usage{"--scale: give the arc seconds per pixel, more than 0"};
    if (request.focalLength && !(*request.focalLength > 0 && *request.focalLength < 1e6))
        throw Usage{"--focal-length: give the millimetres, more than 0"};
    if (request.pixelSize && !(*request.pixelSize > 0 && *request.pixelSize < 1e4))
        throw Usage{"--pixel-size: give the micrometres, more than 0"};
    return request;
}

}  // namespace

int runIdentifyCommand(const std::vector<std::string>& args) {
    CLI::App app{
        "Names the satellites of Uranus in a photograph and measures each against its "
        "predicted place.",
        "uranus-finder identify"};
    Request request;
    try {
        request = parseRequest(args, app);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        std::cerr << "uranus-finder identify: " << error.what()
                  << " (uranus-finder identify --help)\n";
        return 2;
    } catch (const Usage& usage) {
        std::cerr << "uranus-finder identify: " << usage.message
                  << " (uranus-finder identify --help)\n";
        return 2;
    }
    auto fail = [](const std::string& message) {
        std::cerr << "uranus-finder identify: " << message << "\n";
        return 2;
    };

    std::string error;
    std::vector<CatalogueStar> catalogue;
    if (request.stars) {
        catalogue = builtInStars();
        std::vector<CatalogueStar> own;
        if (!request.starFile.empty() && !readStarFile(request.starFile, own, error))
            return fail(error);
        catalogue.insert(catalogue.end(), own.begin(), own.end());
    }
    std::optional<Photo> photo = readPhotoFile(request.image, error);
    if (!photo)
        return fail(error);

    // The instant: the middle of the exposure.
    double julianDay = NAN;
    try {
        const double exposure = request.exposure.value_or(photo->exposureSeconds.value_or(0));
        if (!request.timeText.empty())
            julianDay = julianDayOfText(request.timeText) + exposure / 2 / 86400;
        else if (photo->middleJulianDayUt)
            julianDay = *photo->middleJulianDayUt;
        else if (photo->startJulianDayUt)
            julianDay = *photo->startJulianDayUt + exposure / 2 / 86400;
    } catch (const Usage& usage) {
        return fail(usage.message);
    }
    if (!std::isfinite(julianDay))
        return fail(request.image + ": the file gives no time of the exposure: give --time");
    if (!(julianDay > 2415020.5 && julianDay < 2488069.5))
        return fail(request.image + ": the exposure's time is outside the years 1900 to 2100");

    const Detection detection =
        detectSources(GreyImage{photo->width, photo->height, photo->pixels});
    const double cell = photo->cellSize;
    auto stored = [&](double p) { return cell * p + 0.5 * (cell - 1); };
    auto ofStored = [&](double s) { return (s - 0.5 * (cell - 1)) / cell; };

    // The predictions.
    const ReferenceData data = loadReferenceData();
    SatelliteSky satellites(data);
    PrecisePlanet planet;
    const SatellitesOnSky predicted = satellites.at(julianDay, planet);
    std::vector<PredictedBody> bodies;
    for (const SatelliteOnSky& s : predicted)
        bodies.push_back({s.eastArcsec, s.northArcsec, s.magnitude});

    std::vector<SourcePoint> points;
    for (const DetectedSource& s : detection.sources)
        points.push_back({s.x, s.y, s.flux, s.snr, (s.flags & sourceHotPixel) == 0});

    std::string wcsError;
    std::unique_ptr<PhotoWcs> wcs = PhotoWcs::fromHeader(photo->wcsHeader, wcsError);
    Identification found;
    PixelSkyMap map;  // the local map (through the WCS at the planet, or the fit)
    std::vector<Row> rows(detection.sources.size());
    for (std::size_t j = 0; j < rows.size(); ++j) {
        rows[j].x = stored(detection.sources[j].x);
        rows[j].y = stored(detection.sources[j].y);
        rows[j].snr = detection.sources[j].snr;
        rows[j].flux = detection.sources[j].flux;
        rows[j].flags = detection.sources[j].flags;
    }
    bool haveMap = false;
    double planetX = detection.planet.x, planetY = detection.planet.y;
    if (!detection.found) {
        found.reason = detection.problem;
    } else if (wcs) {
        // The predicted places in the WCS's frame (ICRS): the offsets of date turned onto it.
        const SkyPlace planetPlace = placeOfDirection(planet.sky.toward);
        std::vector<std::optional<std::pair<double, double>>> pixels;
        for (const PredictedBody& b : bodies) {
            const std::optional<PhotoPixel> p =
                wcs->pixelOf(placeOfDirection(directionOf(planet.sky, b.east, b.north)));
            if (p && p->x >= -0.5 && p->y >= -0.5 && p->x < photo->width * cell &&
                p->y < photo->height * cell)
                pixels.push_back(std::make_pair(ofStored(p->x), ofStored(p->y)));
            else
                pixels.push_back(std::nullopt);
        }
        const std::optional<PhotoPixel> centre = wcs->pixelOf(planetPlace);
        if (centre) {
            // The local scale, rotation and mirror from the offsets of the pixels about it.
            auto offsetOf = [&](double x, double y, double& e, double& n) {
                const std::optional<SkyPlace> place = wcs->placeOf({x, y});
                if (!place) {
                    e = n = NAN;
                    return;
                }
                const SkyOffset o = skyOffsetOfPlace(planet.sky, place->raDeg, place->decDeg);
                e = o.east;
                n = o.north;
            };
            double e0, n0, ex, nx, ey, ny;
            offsetOf(centre->x, centre->y, e0, n0);
            offsetOf(centre->x + cell, centre->y, ex, nx);
            offsetOf(centre->x, centre->y + cell, ey, ny);
            // east + i north = a d (or a conj d): columns (ex, nx) and (ey, ny).
            const double det = (ex - e0) * (ny - n0) - (ey - e0) * (nx - n0);
            map.mirrored = det < 0;
            map.aRe = ex - e0;
            map.aIm = nx - n0;
            map.x0 = ofStored(centre->x);
            map.y0 = ofStored(centre->y);
            haveMap = std::isfinite(det);
            const double tolerance = std::max(3.0, 2.5 / (mapScale(map) > 0 ? mapScale(map) : 1));
            found = identifyByPixels(points, pixels, tolerance);
            for (std::size_t j = 0; j < rows.size(); ++j) {
                const std::optional<SkyPlace> place = wcs->placeOf({rows[j].x, rows[j].y});
                if (!place)
                    continue;
                rows[j].ra = place->raDeg;
                rows[j].dec = place->decDeg;
                const SkyOffset o = skyOffsetOfPlace(planet.sky, place->raDeg, place->decDeg);
                rows[j].east = o.east;
                rows[j].north = o.north;
            }
        } else {
            found.reason = "the planet's place is outside the world coordinates of the image";
        }
    } else {
        ScaleHint hint;
        if (request.scale) {
            hint = {*request.scale * cell, 0.05};
        } else {
            const std::optional<double> focal =
                request.focalLength ? request.focalLength : photo->focalLengthMm;
            const std::optional<double> size =
                request.pixelSize ? request.pixelSize
                                  : (photo->pixelSizeUm ? photo->pixelSizeUm : std::nullopt);
            if (focal && size && *focal > 0 && *size > 0)
                hint = {arcsecPerRadian * *size * 1e-3 / *focal * (request.pixelSize ? cell : 1),
                        0.10};
        }
        const ImageExtent extent{photo->width, photo->height, detection.planet.x,
                                 detection.planet.y, detection.planet.coreRadius};
        found = identifyBySimilarity(points, bodies, extent, hint);
        if (found.identified) {
            map = found.map;
            haveMap = true;
            planetX = map.x0;
            planetY = map.y0;
            for (std::size_t j = 0; j < rows.size(); ++j) {
                skyOffsetOfPixel(map, detection.sources[j].x, detection.sources[j].y, rows[j].east,
                                 rows[j].north);
                const SkyPlace place =
                    placeOfDirection(directionOf(planet.sky, rows[j].east, rows[j].north));
                rows[j].ra = place.raDeg;
                rows[j].dec = place.decDeg;
            }
        }
    }
    // Names, residuals and magnitudes of the identified satellites.
    std::vector<double> zeroPoints;
    if (found.identified)
        for (std::size_t j = 0; j < rows.size(); ++j) {
            const int k = found.bodyOfSource[j];
            if (k < 0)
                continue;
            rows[j].name = trimmedName(data.satellites[k].name);
            rows[j].residualEast = rows[j].east - bodies[k].east;
            rows[j].residualNorth = rows[j].north - bodies[k].north;
            if (rows[j].flux > 0)
                zeroPoints.push_back(bodies[k].magnitude + 2.5 * std::log10(rows[j].flux));
        }
    // Field stars where they fall: each takes the nearest source left unnamed, within 3 pixels
    // or 2 arc seconds.
    if (found.identified && haveMap && !catalogue.empty()) {
        const double year = julianYearOf((julianDay - julianDayJ2000) / daysPerCentury);
        const double perPixel = mapScale(map);
        const double reach = std::hypot(photo->width, photo->height) * perPixel;
        const double tolerance = std::max(3.0, 2.0 / perPixel);
        for (const StarDirection& star : starDirections(catalogue)) {
            const Vec3 direction = starDirectionAt(star, year);
            const SkyOffset offset = skyOffsetOfDirection(planet.sky, direction);
            if (!(std::hypot(offset.east, offset.north) < reach))
                continue;
            double x = 0, y = 0;
            if (wcs) {
                const std::optional<PhotoPixel> p = wcs->pixelOf(placeOfDirection(direction));
                if (!p)
                    continue;
                x = ofStored(p->x);
                y = ofStored(p->y);
            } else {
                pixelOfSkyOffset(map, offset.east, offset.north, x, y);
            }
            if (x < 0 || y < 0 || x > photo->width - 1 || y > photo->height - 1)
                continue;
            int nearest = -1;
            double best = tolerance;
            for (std::size_t j = 0; j < rows.size(); ++j) {
                const double d = std::hypot(detection.sources[j].x - x, detection.sources[j].y - y);
                if (d <= best && rows[j].name.empty() && points[j].usable) {
                    best = d;
                    nearest = static_cast<int>(j);
                }
            }
            if (nearest < 0)
                continue;
            Row& row = rows[static_cast<std::size_t>(nearest)];
            row.name = "star";
            row.residualEast = row.east - offset.east;
            row.residualNorth = row.north - offset.north;
        }
    }
    if (!zeroPoints.empty()) {
        std::sort(zeroPoints.begin(), zeroPoints.end());
        const double zero = zeroPoints[zeroPoints.size() / 2];
        for (Row& row : rows)
            if (row.flux > 0)
                row.mag = zero - 2.5 * std::log10(row.flux);
    }
    double scale = haveMap ? mapScale(map) / cell : NAN;
    // The rotation: the position angle (north through east) of the image's up as shown.
    double rotation = NAN;
    if (haveMap) {
        double e = 0, n = 0;
        skyOffsetOfPixel(map, map.x0, map.y0 + (photo->firstRowAtTop ? -1 : 1), e, n);
        rotation = std::atan2(e, n) * degPerRad;
        if (rotation < 0)
            rotation += 360;
    }
    // Shown as the file shows it (FITS rows going up, unless ROWORDER; PNG rows going down), an
    // unmirrored image has east a quarter turn counter-clockwise from north, as the sky is seen:
    // in stored axes with rows going up that is the mirrored form of the map (a conj d).
    const bool mirrored = haveMap && (map.mirrored == photo->firstRowAtTop);

    if (!request.out.empty()) {
        AnnotatedPhoto picture{*photo, detection, rows.size()};
        for (std::size_t j = 0; j < rows.size(); ++j)
            picture.names[j] = rows[j].name;
        if (haveMap) {
            picture.map = map;
            for (const PredictedBody& b : bodies) {
                double x = 0, y = 0;
                pixelOfSkyOffset(map, b.east, b.north, x, y);
                picture.predicted.push_back({x, y});
            }
        }
        if (!writeAnnotatedPhoto(request.out, picture, error)) {
            std::cerr << "uranus-finder identify: " << error << "\n";
            return 1;
        }
    }

    std::ostringstream out;
    if (request.json) {
        nlohmann::json result;
        result["identified"] = found.identified;
        result["reason"] = found.reason;
        result["instant_jd_ut"] = julianDay;
        result["planet"] = {{"x", numberOrNull(stored(planetX), 1e-3)},
                            {"y", numberOrNull(stored(planetY), 1e-3)}};
        result["scale_arcsec_per_px"] = numberOrNull(scale, 1e-5);
        result["rotation_deg"] = numberOrNull(rotation, 1e-4);
        result["mirrored"] = mirrored;
        result["sources"] = nlohmann::json::array();
        for (const Row& row : rows) {
            nlohmann::json s;
            s["x"] = numberOrNull(row.x, 1e-3);
            s["y"] = numberOrNull(row.y, 1e-3);
            s["name"] = row.name.empty() ? nlohmann::json(nullptr) : nlohmann::json(row.name);
            s["east_arcsec"] = numberOrNull(row.east, 1e-3);
            s["north_arcsec"] = numberOrNull(row.north, 1e-3);
            s["ra_deg"] = numberOrNull(row.ra, 1e-7);
            s["dec_deg"] = numberOrNull(row.dec, 1e-7);
            s["residual_east_arcsec"] = numberOrNull(row.residualEast, 1e-3);
            s["residual_north_arcsec"] = numberOrNull(row.residualNorth, 1e-3);
            s["snr"] = numberOrNull(row.snr, 0.1);
            s["mag"] = numberOrNull(row.mag, 0.01);
            s["flags"] = flagText(row.flags);
            result["sources"].push_back(s);
        }
        out << result.dump() << "\n";
    } else {
        const char* header =
            request.csv ? "x,y,east_arcsec,north_arcsec,ra_deg,dec_deg,name,residual_east_arcsec,"
                          "residual_north_arcsec,snr,mag,flags\n"
                        : nullptr;
        if (header != nullptr) {
            out << header;
        } else {
            out << (found.identified ? "Identified: " : "Not identified: ") << found.reason << "\n";
            out << "Instant JD " << fixed(julianDay, 6) << " UT; planet at pixel ("
                << fixed(stored(planetX), 2) << ", " << fixed(stored(planetY), 2) << ")";
            if (haveMap)
                out << "; " << fixed(scale, 4) << "\"/px, up at PA " << fixed(rotation, 2) << " deg"
                    << (mirrored ? ", mirrored" : "");
            out << "\n";
            char line[200];
            std::snprintf(line, sizeof line, "%9s %9s %9s %9s %11s %11s %-8s %7s %7s %7s %6s %s\n",
                          "x", "y", "east\"", "north\"", "RA deg", "Dec deg", "name", "dE\"",
                          "dN\"", "SNR", "mag", "flags");
            out << line;
        }
        for (const Row& row : rows) {
            if (request.csv) {
                out << fixed(row.x, 3) << ',' << fixed(row.y, 3) << ',' << fixed(row.east, 3) << ','
                    << fixed(row.north, 3) << ',' << fixed(row.ra, 7) << ',' << fixed(row.dec, 7)
                    << ',' << row.name << ',' << fixed(row.residualEast, 3) << ','
                    << fixed(row.residualNorth, 3) << ',' << fixed(row.snr, 1) << ','
                    << fixed(row.mag, 2) << ',' << flagText(row.flags) << '\n';
            } else {
                char line[240];
                std::snprintf(
                    line, sizeof line, "%9s %9s %9s %9s %11s %11s %-8s %7s %7s %7s %6s %s\n",
                    fixed(row.x, 2).c_str(), fixed(row.y, 2).c_str(), fixed(row.east, 2).c_str(),
                    fixed(row.north, 2).c_str(), fixed(row.ra, 5).c_str(),
                    fixed(row.dec, 5).c_str(), row.name.empty() ? "-" : row.name.c_str(),
                    fixed(row.residualEast, 2).c_str(), fixed(row.residualNorth, 2).c_str(),
                    fixed(row.snr, 1).c_str(), fixed(row.mag, 1).c_str(),
                    flagText(row.flags).c_str());
                out << line;
            }
        }
    }
    std::cout << out.str();
    if (!flushStandardOutput("uranus-finder identify"))
        return 1;
    if (!found.identified) {
        std::cerr << "uranus-finder identify: not identified: " << found.reason << "\n";
        return 1;
    }
    return 0;
}

}  // namespace uf
