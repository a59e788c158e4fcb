// `uranus-finder chart`: a finder chart a page per instant, the sky of each page computed by the
// same code as the screen chart and `ephemeris` (sky/satellites_at.h), turned and mirrored by the
// chart's own orientation (chart/orientation.h) and laid out by print/finder_page.h.
#include "reports/chart_command.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/orientation.h"
#include "cli/command_words.h"
#include "cli/instant_range.h"
#include "cli/output_check.h"
#include "cli/site_option.h"
#include "data/constants.h"
#include "data/reference_data.h"
#include "ephemeris/built_in_stars.h"
#include "ephemeris/planet_geometry.h"
#include "ephemeris/star_index.h"
#include "ephemeris/star_places.h"
#include "numbers/decimal_conversion.h"
#include "optics/equipment.h"
#include "platform/star_file_input.h"
#include "platform/time_zone.h"
#include "print/finder_page.h"
#include "settings/equipment.h"
#include "settings/settings.h"
#include "settings/settings_options.h"
#include "sky/planet_place.h"
#include "sky/planet_track.h"
#include "sky/satellites_at.h"
#include "sky/site_years.h"
#include "sky/sun_and_site.h"
#include "time/julian_day.h"
#include "time/ut_date_text.h"

namespace uf {
namespace {

constexpr const char* commandName = "uranus-finder chart";
// The help text and the error message of --count spell this number out, so they have to change
// with it.
constexpr long long maxPages = 1000;
// The visual magnitude of Uranus at 1 AU from the Sun and the observer (Explanatory Supplement
// to the Astronomical Almanac, 1992), to which its distance modulus is added.
constexpr double uranusMagnitudeAtUnitDistance = -7.19;
// A run of pages takes the planet from the interpolated track from this many instants at most
// this far apart, as `ephemeris` does.
constexpr long long trackFromCount = 5;
constexpr double trackStepDays = 64;

// What the command line and the settings file ask for, after the checks of parseRequest. runChart
// relies on those checks and does not repeat them, for example that a site is present whenever
// zenithUp is set.
struct ChartRequest {
    // Counted from J2000: times daysPerCentury plus julianDayJ2000 it is the Julian day.
    double startCenturies = 0;
    // Any finite step is accepted, so it may be 0 or negative, and the pages then repeat one
    // instant or run backwards.
    double stepCenturies = 0;
    long long count = 1;
    std::string out;
    bool json = false;
    Paper paper = Paper::a4;
    // Empty: runChart takes the width from the equipment, or else from defaultFieldArcsec.
    std::optional<double> fieldArcsec;
    bool precise = true;
    bool stars = false;
    std::string starFile;
    double starLimit = defaultStarLimit;
    double rotate = 0;
    bool mirror = false;
    bool southUp = false;
    bool zenithUp = false;
    std::optional<Site> site;
    std::string siteText;
    bool local = false;
    EquipmentChoice equipment;
};

double centuriesOfStart(const std::string& text) {
    WrittenDate date;
    // The clock is handed in for a start given as `now`.
    const DateProblem problem = readWrittenDate(text, std::time(nullptr), date);
    if (problem != DateProblem::none)
        throw UsageError{"--start: '" + text + "' " + dateProblemText(problem)};
    const JulianInstant instant =
        calendarToJulianDay(date.month, date.day, date.year, date.utPacked);
    // A date can be well formed and still lie outside the accepted range, so this is tested on the
    // converted day.
    if (!isAcceptedJulianDay(instant.julianDay))
        throw UsageError{"--start: '" + text + "' is outside " + acceptedRangeText};
    return instant.centuries;
}

// The settings rows whose options the chart takes as the screen chart does.
bool isChartSetting(std::string_view option) {
    // A settings row whose option is not named here is not registered by parseRequest, so a new
    // setting stays unknown to this command until it is added to the list.
    return option == "--mirror" || option == "--south-up" || option == "--rotate" ||
           option == "--stars" || option == "--star-limit" || option == siteOptionName ||
           option == "--zenith-up" || option == "--telescope" || option == "--eyepiece" ||
           option == "--barlow" || option == "--camera";
}

// Registers the options, parses the words, merges in the settings file, then checks and converts.
// Numbers and dates are first taken as text, so that a message can quote what was typed; each
// problem leaves as a UsageError. The option objects write into the local variables bound to them,
// so nothing bound here has its value before parseCommandWords has run.
ChartRequest parseRequest(const std::vector<std::string>& args, CLI::App& app) {
    ChartRequest request;
    std::string startText, stepText = "1", countText = "1", paperText = "a4", fieldText;
    CLI::Option* start =
        app.add_option("--start", startText, "the instant of the first page, Universal Time")
            ->type_name("YYYY-MM-DD[THH:MM[:SS[.fff]]][Z]|now");
    CLI::Option* out = app.add_option("--out", request.out,
                                      "the file written: .pdf (a page per instant), .svg or .png "
                                      "(a file per instant, numbered when there are several)")
                           ->type_name("FILE");
    app.add_flag("--json", request.json,
                 "also each page's geometry on standard output, a line of JSON a page");
    app.add_option("--count", countText, "the number of pages, 1 to 1000")
        ->type_name("N")
        ->capture_default_str();
    app.add_option("--step-hours", stepText, "hours between the pages' instants")
        ->type_name("H")
        ->capture_default_str();
    app.add_option("--paper", paperText, "the sheet: a4 or letter")
        ->type_name("a4|letter")
        ->capture_default_str();
    app.add_option("--field", fieldText,
                   "the width of the chart on the sky, arc seconds (default: the eyepiece's field "
                   "or the camera's frame, else Oberon's orbit, with a margin)")
        ->type_name("ARCSEC");
    // --precise changes nothing by itself: request.precise follows from chartTheory alone, and
    // preciseFlag serves to refuse the two together.
    bool preciseFlag = false, chartTheory = false, noConfig = false, local = false;
    app.add_flag("--local", local,
                 "the instant in the system's time zone (TZ) as well (default: the settings "
                 "file's local)");
    app.add_flag("--precise", preciseFlag,
                 "the satellites where the sky puts them (the default of the printed chart)");
    app.add_flag("--chart-theory", chartTheory,
                 "the chart's theory instead, as the screen chart draws it without --precise");
    app.add_flag("--no-config", noConfig, "ignore the settings file");
    // Holds the command line's own values, apart from the merged `settings` below, since
    // withTelescopeOrientation takes both.
    Settings given;
    for (const SettingRow& row : settingRows) {
        if (row.addOption != nullptr && isChartSetting(row.option))
            row.addOption(app, given, start);
    }
    std::string cameraRotationText;
    CLI::Option* cameraRotation =
        app.add_option("--camera-rotation", cameraRotationText,
                       "the position angle (north through east) of the camera's up direction, "
                       "over that of its [[camera]] table")
            ->type_name("DEG");

    const std::string wordsProblem = parseCommandWords(app, args);
    if (!wordsProblem.empty())
        throw UsageError{wordsProblem};
    // The count tells a missing option from an empty one: an empty text after --start passes here
    // and goes on to the date reader.
    if (start->count() == 0)
        throw UsageError{"the instant is missing: give --start YYYY-MM-DD[THH:MM]"};
    if (out->count() == 0)
        throw UsageError{"the output is missing: give --out FILE.pdf, .svg or .png"};
    if (preciseFlag && chartTheory)
        throw UsageError{"give --precise or --chart-theory, not both"};
    if (cameraRotation->count() > 0) {
        given.cameraRotation = parseFiniteNumber(cameraRotationText);
        if (!given.cameraRotation)
            throw UsageError{"--camera-rotation: '" + cameraRotationText + "' " + notAFiniteNumber};
    }
    Settings settings;
    std::string problem;
    if (!runSettings(given, noConfig, settings, problem))
        throw UsageError{problem};
    if (const std::string unknown = chooseEquipment(settings, request.equipment); !unknown.empty())
        throw UsageError{unknown};
    // Has to follow chooseEquipment, whose choice it takes, and to come before rotate, mirror and
    // southUp are read from the settings further down.
    settings = withTelescopeOrientation(settings, given, request.equipment);
    // The flag can only switch local time on; a settings file that has it on keeps it on without
    // the flag.
    request.local = local || settings.local.value_or(false);

    request.startCenturies = centuriesOfStart(startText);
    const std::optional<double> hours = parseFiniteNumber(stepText);
    if (!hours)
        throw UsageError{"--step-hours: '" + stepText + "' " + notAFiniteNumber};
    request.stepCenturies = *hours / hoursPerCentury;
    const std::optional<long long> count = parseWholeNumber(countText);
    if (!count || *count < 1 || *count > maxPages)
        throw UsageError{"--count: '" + countText + "' is not a whole number from 1 to 1000"};
    request.count = *count;
    if (paperText == "a4" || paperText == "A4")
        request.paper = Paper::a4;
    else if (paperText == "letter")
        request.paper = Paper::letter;
    else
        throw UsageError{"--paper: '" + paperText + "' is neither a4 nor letter"};
    // An empty text means no width was given, and the field stays open for the equipment or the
    // default. Both limits are accepted; 36000 arc seconds are 10 degrees.
    if (!fieldText.empty()) {
        const std::optional<double> field = parseFiniteNumber(fieldText);
        if (!field || !(*field >= 1) || !(*field <= 36000))
            throw UsageError{"--field: '" + fieldText +
                             "' is not a width from 1 to 36000 arc seconds"};
        request.fieldArcsec = field;
    }
    request.precise = !chartTheory;
    request.stars = settings.stars.value_or(false);
    request.starFile = settings.starFile.value_or("");
    // The stars are projected about the precise planet, while the chart's theory would draw the
    // planet and satellites from another place. Stars can be switched on in the settings file too,
    // so this can be reached without --stars on the command line.
    if (request.stars && chartTheory)
        throw UsageError{"--stars needs the true places of the planet: leave out --chart-theory"};
    request.starLimit = settings.starLimit.value_or(defaultStarLimit);
    request.rotate = settings.rotate.value_or(0);
    request.mirror = settings.mirror.value_or(false);
    request.southUp = settings.southUp.value_or(false);
    request.zenithUp = settings.zenithUp.value_or(false);
    if (settings.site) {
        request.site = parseSite(*settings.site, problem);
        if (!request.site)
            throw UsageError{"--site: '" + *settings.site + "' " + problem};
        request.siteText = *settings.site;
    }
    // runChart dereferences the site for the parallactic angle without testing it, so this check
    // must stay ahead of it.
    if (request.zenithUp && !request.site)
        throw UsageError{"--zenith-up needs the observer's place: give --site LAT,LON"};
    // The step is constant, so the instants between lie between the first and the last, and
    // checking the ends covers the whole run. Three pages 24 hours apart end at first + 2 days; a
    // single page has last equal to first.
    const double first = julianDayJ2000 + request.startCenturies * daysPerCentury;
    const double last =
        first + static_cast<double>(request.count - 1) * request.stepCenturies * daysPerCentury;
    if (!isAcceptedJulianDay(last))
        throw UsageError{"the pages' instants leave " + std::string(acceptedRangeText)};
    if (request.site && (!isSiteJulianDay(first) || !isSiteJulianDay(last)))
        throw UsageError{"--site: the instants asked for are not all within " +
                         std::string(siteRangeText)};
    return request;
}

std::string fixed(double value, int decimals) {
    char text[48];
    // snprintf cuts a text longer than the buffer instead of writing past it, so a huge value
    // loses its tail.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string siteWords(const Site& site) {
    // Longitudes may come as -180 to 180 or as 0 to 360, and both read alike: 350 becomes |350 -
    // 360| = 10.000 W, and so does -10. Exactly 180 is given as E.
    return fixed(std::fabs(site.latitudeDeg), 3) + (site.latitudeDeg < 0 ? " S, " : " N, ") +
           fixed(std::fabs(site.longitudeDeg > 180 ? site.longitudeDeg - 360 : site.longitudeDeg),
                 3) +
           ((site.longitudeDeg < 0 || site.longitudeDeg > 180) ? " W, " : " E, ") +
           fixed(site.heightM, 0) + " m";
}

// An angle on the sky in words: arc seconds, or arc minutes from two of them.
std::string angleWords(double arcsec) {
    // The choice is made before rounding: 120 reads 2.0', while 119.6 still reads 120".
    return arcsec >= 120 ? fixed(arcsec / 60, 1) + "'" : fixed(arcsec, 0) + "\"";
}

// The equipment in words, for the title block: "" without any.
std::string equipmentWords(const EquipmentChoice& choice) {
    // An eyepiece or a camera alone gives no words, since magnification, field and scale all need
    // the telescope.
    if (!choice.any() || !choice.telescope)
        return "";
    const Telescope& telescope = *choice.telescope;
    const Barlow barlow = choice.barlowOrNone();
    std::string words =
        !telescope.name.empty() ? telescope.name : fixed(telescope.focalLengthMm, 0) + " mm";
    if (choice.barlow)
        words += ", Barlow " + (barlow.name.empty() ? "x" + fixed(barlow.factor, 2) : barlow.name);
    if (choice.eyepiece) {
        const Eyepiece& eyepiece = *choice.eyepiece;
        words +=
            ", " +
            (eyepiece.name.empty() ? fixed(eyepiece.focalLengthMm, 1) + " mm" : eyepiece.name) +
            ": " + fixed(magnification(telescope, eyepiece, barlow), 0) + "x, field " +
            angleWords(trueFieldArcsec(telescope, eyepiece, barlow));
    }
    if (choice.camera) {
        const Camera& camera = *choice.camera;
        // Size and scale are worked out with the Barlow in place, so they describe the whole train
        // and not the camera alone.
        const SensorFrame frame = sensorFrame(telescope, barlow, camera);
        words += ", " + (camera.name.empty() ? std::string("camera") : camera.name) + ": " +
                 angleWords(frame.widthArcsec) + " x " + angleWords(frame.heightArcsec) + ", " +
                 fixed(arcsecPerPixel(telescope, barlow, camera), 2) + "\"/px, up at PA " +
                 fixed(camera.rotationDeg, 1);
    }
    return words;
}

// The field circle and the sensor frame of the equipment, and the width they call for: the
// eyepiece's field, or the sensor's frame as it lies on the sky, with a margin; 0 without them.
double equipmentFrame(const EquipmentChoice& choice, FinderFrame& frame) {
    if (!choice.telescope)
        return 0;
    // Widens the chart by 8 percent beyond what it must hold: a field of 1000 arc seconds asks for
    // 1080.
    constexpr double margin = 1.08;
    double width = 0;
    const Barlow barlow = choice.barlowOrNone();
    if (choice.eyepiece) {
        frame.fieldCircleArcsec = trueFieldArcsec(*choice.telescope, *choice.eyepiece, barlow);
        width = std::max(width, frame.fieldCircleArcsec * margin);
    }
    if (choice.camera) {
        const SensorFrame sensor = sensorFrame(*choice.telescope, barlow, *choice.camera);
        frame.sensor.assign(sensor.corners.begin(), sensor.corners.end());
        // The largest offset of a corner along east or north is doubled, because the chart reaches
        // equally far to both sides of its centre. A corner at 300 east and 200 north asks for 2 *
        // 300 * 1.08 = 648 arc seconds. With an eyepiece as well, the wider of the two demands
        // wins.
        for (const SkyOffset& corner : sensor.corners)
            width = std::max(
                width, 2 * std::max(std::fabs(corner.east), std::fabs(corner.north)) * margin);
    }
    // 0 makes runChart fall back to the default width, so an infinite result from the optics does
    // not reach the layout.
    return std::isfinite(width) ? width : 0;
}

// Where a page's planet comes from: a track over a run of close instants, otherwise the instant
// alone.
struct ChartSky {
    // Filled by runChart for a run of close instants; while it is empty, each call of `at`
    // computes the planet afresh.
    std::optional<PlanetTrack> track;
    PrecisePlanet at(double T) { return track ? track->at(T) : precisePlanetAt(T); }
};

// The field stars of the page: those of the index within the box's far corner of the planet, to
// the limit, projected as the screen chart projects them.
std::vector<FinderStar> starsOfPage(const StarIndex& stars, const PrecisePlanet& planet, double T,
                                    double limit, double fieldArcsec, std::int16_t halfTurn) {
    std::vector<FinderStar> found;
    // Half the diagonal of a square box is 0.707 of its width, so 0.75 covers a box up to about
    // 1.1 times as high as it is wide. A field of 1000 arc seconds searches out to 750.
    const double radius = fieldArcsec * 0.75 / arcsecPerRadian;
    const double minCos = std::cos(radius);
    const double year = julianYearOf(T);
    const SkyBasis& sky = planet.sky;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    // The index gives ranges of candidates, so each star in them is still tested for magnitude and
    // distance below. Search and directions use the same year, so that both refer to the same
    // instant.
    starRangesNear(stars, planet.geometry.raDeg, planet.geometry.decDeg, radius, year, ranges);
    for (const auto& [begin, end] : ranges) {
        for (std::uint32_t i = begin; i < end; ++i) {
            const StarDirection& star = stars.stars[i];
            // Written as a negation so that a magnitude that is not a number is dropped too.
            if (!(star.magnitude <= limit))
                continue;
            const Vec3 p = starDirectionAt(star, year);
            // The scalar product with the direction toward the planet is the cosine of the star's
            // angle from it, which spares an arc cosine for each star.
            const double along = (p.x * sky.toward.x + p.y * sky.toward.y) + p.z * sky.toward.z;
            // The star must lie in the planet's half of the sky, even for a radius so wide that
            // minCos is negative, and within the radius.
            if (!(along > 0) || !(along >= minCos))
                continue;
            const SkyOffset offset = skyOffsetOfDirection(sky, p);
            // Chart offsets are in planet radii, hence the distance. The half turn has to be the
            // one the satellites got, or the stars would lie turned against them.
            const ChartOffset chart = chartOffsetOfSky(offset, planet.geometry.distance, halfTurn);
            // Separation and position angle come from the sky offset, before the half turn, so
            // they hold however the chart is turned.
            found.push_back({chart.x, chart.y, separationArcsec(offset), positionAngleDeg(offset),
                             star.magnitude});
        }
    }
    return found;
}

// Returns the exit status: 0 when all is written, 1 when the theory, the writer or standard output
// fails, 2 when the star file cannot be read. Every page is laid out before the writer is called,
// so a failure at a late instant writes no pages at all.
int runChart(const ChartRequest& request, const ChartPageWriter& writer) {
    const ReferenceData data = loadReferenceData();
    StarIndex stars;
    if (request.stars) {
        std::vector<CatalogueStar> catalogue = builtInStars();
        if (!request.starFile.empty()) {
            std::vector<CatalogueStar> own;
            std::string error;
            if (!readStarFile(request.starFile, own, error)) {
                std::cerr << commandName << ": --stars: " << error << "\n";
                return 2;
            }
            // The file's stars join the built-in ones and do not replace them.
            catalogue.insert(catalogue.end(), own.begin(), own.end());
        }
        stars = buildStarIndex(starDirections(catalogue));
    }
    ChartSky sky;
    // The step may be negative, hence its absolute value. Five pages a day apart use the track;
    // four pages, or steps of 65 days, are computed instant by instant.
    if (request.count >= trackFromCount &&
        std::fabs(request.stepCenturies * daysPerCentury) <= trackStepDays)
        sky.track.emplace();

    std::vector<FinderPage> pages;
    double fieldArcsec = 0;
    double T = request.startCenturies;
    for (long long k = 0; k < request.count; ++k) {
        // T grows by repeated addition, so the last page can differ by rounding from the product
        // checked in parseRequest.
        if (k > 0)
            T = T + request.stepCenturies;
        const double julianDay = T * daysPerCentury + julianDayJ2000;
        // Needed with the chart's theory as well, because the zenith-up turn below takes the
        // planet's right ascension and declination from it.
        const PrecisePlanet precise = sky.at(T);
        FinderSky page;
        page.julianDayUt = julianDay;
        page.view = startUpView();
        page.view.rotation = request.rotate;
        page.view.southUp = request.southUp ? 1 : 0;
        page.view.mirrored = request.mirror ? 1 : 0;
        page.view.zenithUp = request.zenithUp;
        page.view.precise = request.precise ? 1 : 0;
        if (request.zenithUp) {
            // fmod keeps the sign, so a negative sum is brought into 0 to 360 afterwards: a
            // rotation of 10 with a parallactic angle of -40 gives -30, then 330. If the angle is
            // not finite, the plain rotation set above stays.
            const double degrees =
                std::fmod(request.rotate + parallacticAngleDeg(precise.geometry.raDeg,
                                                               precise.geometry.decDeg,
                                                               *request.site, julianDay),
                          360.0);
            if (std::isfinite(degrees))
                page.view.rotation = degrees < 0 ? degrees + 360 : degrees;
        }
        // Taken once the view's orientation is complete, and used for satellites and stars alike,
        // so that they turn together.
        const std::int16_t halfTurn = chartHalfTurn(page.view);
        SatellitesAtInstant satellites;
        if (request.precise) {
            page.view.planet = precise.geometry;
            satellites = preciseSatellitesAt(data, precise, halfTurn, SatelliteNumbers::all);
        } else {
            page.view.planet = computePlanetGeometry(data, T);
            satellites =
                chartTheorySatellitesAt(data, page.view.planet, T, halfTurn, SatelliteNumbers::all);
        }
        // The distance of whichever theory was chosen: the offsets in planet radii must be turned
        // back into angles with the distance they were made for.
        const double distance = page.view.planet.distance;
        FinderFrame frame;
        // Called for every page because each has a frame of its own to fill; the width it returns
        // counts on the first page only.
        const double equipmentWidth = equipmentFrame(request.equipment, frame);
        // --field comes first, then the equipment, then the default. The width is settled on the
        // first page and kept, so the whole run covers the same angle on the sky although the
        // planet's distance changes.
        if (k == 0)
            fieldArcsec = request.fieldArcsec.value_or(
                equipmentWidth > 0 ? equipmentWidth : defaultFieldArcsec(data, distance));
        for (int i = 0; i < satelliteCount; ++i) {
            FinderSatellite& s = page.satellites[i];
            s.name = trimmedName(data.satellites[i].name);
            s.chart = satellites[i].chart;
            // Separation and position angle from the north-up offsets read back, as `ephemeris`
            // gives them.
            const SkyOffset onSky = skyOffsetOfChart(satellites[i].northUp, distance);
            s.sepArcsec = separationArcsec(onSky);
            s.paDeg = positionAngleDeg(onSky);
            s.magnitude = satellites[i].magnitude;
            // One bad place ends the run here, before the writer has been called.
            if (!std::isfinite(s.chart.x) || !std::isfinite(s.sepArcsec)) {
                std::cerr << commandName << ": the theory gives no finite numbers at JD "
                          << exactText(julianDay) << "\n";
                return 1;
            }
        }
        // A distance modulus of 12.8, for example, gives magnitude 5.61.
        page.planetMagnitude = uranusMagnitudeAtUnitDistance + page.view.planet.distanceModulus;
        // `precise` is also the planet drawn on this page, as parseRequest refuses stars together
        // with the chart's theory.
        if (request.stars)
            page.stars = starsOfPage(stars, precise, T, request.starLimit, fieldArcsec, halfTurn);
        if (request.site) {
            const HorizontalPlace place =
                horizontalPlace(SkyBody::uranus, *request.site, julianDay);
            page.altitudeDeg = place.altitudeDeg;
            page.azimuthDeg = place.azimuthDeg;
        }
        FinderWords words;
        words.instantUt = dateTimeText(julianDay) + " UT";
        if (request.local)
            words.instantLocal = "local time " + localSecondText(julianDay);
        if (request.site)
            words.site = siteWords(*request.site);
        words.theory = request.precise ? "precise (VSOP87 planet, corrected satellite theory)"
                                       : "the chart's theory (mean elements, up to 2\" off)";
        words.equipment = equipmentWords(request.equipment);
        // The field circle and the sensor's corners are already in the frame from equipmentFrame.
        frame.paper = request.paper;
        frame.fieldArcsec = fieldArcsec;
        pages.push_back(layoutFinderPage(page, words, frame));
    }

    // Copied out, since the writer takes bare sheets while `pages` is still needed for the JSON.
    std::vector<PageSheet> sheets;
    for (const FinderPage& page : pages)
        sheets.push_back(page.sheet);
    std::string error;
    if (!writer.write(request.out, sheets, error)) {
        std::cerr << commandName << ": " << error << "\n";
        return 1;
    }
    // Printed after the writer has succeeded, so a caller reading these lines can count on the
    // chart having been written.
    if (request.json) {
        for (const FinderPage& page : pages)
            std::cout << pageGeometryJson(page) << '\n';
    }
    // Output that could not be flushed turns into status 1, so lost JSON does not pass for
    // success.
    return flushStandardOutput(commandName) ? 0 : 1;
}

}  // namespace

int runChartCommand(const std::vector<std::string>& args, const ChartPageWriter& writer) {
    CLI::App app{
        "Finder charts to print or share: the planet, its ring and the five satellites "
        "of Uranus at true size and orientation, a page per instant, with the field "
        "stars, a compass, a scale, a table and a log block.",
        commandName};
    ChartRequest request;
    // The request is filled inside the callback, so that a UsageError from parsing or from the
    // check of the file name is handled in one place. A returned status ends the command; without
    // one, `request` is complete.
    if (const std::optional<int> status = readCommandRequest(app, commandName, [&] {
            request = parseRequest(args, app);
            // The writer judges the output name before any sky is computed, so a name it refuses
            // costs no long run.
            const std::string problem = writer.outputProblem(request.out);
            if (!problem.empty())
                throw UsageError{"--out: '" + request.out + "' " + problem};
        })) {
        return *status;
    }
    return runChart(request, writer);
}

}  // namespace uf
