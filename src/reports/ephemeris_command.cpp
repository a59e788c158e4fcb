// `uranus-finder ephemeris`: the satellites' offsets for a series of instants, as a table for
// people or as CSV, computed by the chart's own planet geometry and satellite theory, or with
// --precise from VSOP87 and the corrected theory.
#include "reports/ephemeris_command.h"

#include <CLI/CLI.hpp>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_words.h"
#include "cli/instant_range.h"
#include "cli/output_check.h"
#include "cli/site_option.h"
#include "data/constants.h"
#include "data/reference_data.h"
#include "ephemeris/planet_geometry.h"
#include "ephemeris/satellite_theory.h"
#include "numbers/decimal_conversion.h"
#include "numbers/row_text.h"
#include "optics/visibility.h"
#include "reports/ephemeris_sky_columns.h"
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

constexpr const char* commandName = "uranus-finder ephemeris";

// What the command line asks for.
struct EphemerisRequest {
    double startCenturies = 0;  // T of the first instant, Julian centuries from J2000.0
    double stepCenturies = 0;   // signed step between instants (hours / 876600)
    long long count = 1;        // number of instants
    std::int16_t southUp = 0;   // 1: x and y of the CSV turned for south up
    bool csv = false;
    bool precise = false;      // the planet from VSOP87 and the corrected satellite theory
    bool local = false;        // the table's times in the system's time zone
    std::optional<Site> site;  // --site: the planet's altitude and azimuth there
    // --telescope: the column of whether it shows each satellite (aperture mm, seeing arc seconds)
    std::optional<double> apertureMm;
    double seeingArcsec = 0;
};

// Given the text of --date: a written date (readWrittenDate: a date alone is 0 h UT) or "now"
// (the system clock to the second); returns T of that instant exactly as the start dialog's date
// entry gives it for the same date, hours, minutes and seconds. Throws UsageError for a text that
// is not such a date, or one outside the range of instants accepted.
double centuriesOfDate(const std::string& text) {
    WrittenDate date;
    const DateProblem problem = readWrittenDate(text, std::time(nullptr), date);
    if (problem != DateProblem::none) {
        throw UsageError{"--date: '" + text + "' " + dateProblemText(problem)};
    }
    const JulianInstant instant =
        calendarToJulianDay(date.month, date.day, date.year, date.utPacked);
    const double julianDay = writtenJulianDay(date);
    if (!isAcceptedJulianDay(julianDay)) {
        throw UsageError{"--date: '" + text + "' is outside " + acceptedRangeText};
    }
    return date.secondsPastPacked == 0
               ? instant.centuries
               : instant.centuries + date.secondsPastPacked / secondsPerDay / daysPerCentury;
}

// Given the words after "ephemeris"; returns the request, or throws UsageError, or
// CLI::CallForHelp for --help.
EphemerisRequest parseRequest(const std::vector<std::string>& args, CLI::App& app) {
    std::string jdText;
    std::string dateText;
    std::string stepText = "1";
    std::string countText = "1";
    bool southUp = false;
    bool csv = false;
    CLI::Option* jdOption =
        app.add_option("--jd", jdText, "the first instant as a Julian Day, Universal Time")
            ->type_name("JD");
    CLI::Option* dateOption =
        app.add_option("--date", dateText,
                       "the first instant as a calendar date, Universal Time, or now")
            ->type_name("YYYY-MM-DD[THH:MM[:SS[.fff]]][Z]|now");
    app.add_option("--step-hours", stepText, "hours between instants; negative goes backwards")
        ->type_name("H")
        ->capture_default_str();
    app.add_option("--count", countText, "number of instants")
        ->type_name("N")
        ->capture_default_str();
    app.add_flag("--south-up", southUp, "x and y of the CSV turned as on a south-up chart");
    std::string siteText;
    CLI::Option* siteOption = addSiteOption(
        app, [&siteText](const std::string& text) { siteText = text; },
        "also the planet's altitude and azimuth from this site: latitude and longitude in "
        "degrees (north and east positive), height in metres");
    app.add_flag("--csv", csv, "comma-separated values whose numbers read back exactly");
    bool precise = false;
    CLI::Option* preciseOption =
        app.add_flag("--precise", precise,
                     "the precise reading: the planet from VSOP87 and the satellite theory "
                     "corrected (without it: the chart's theory, up to 2\" off; default: the "
                     "settings file's precise)");
    bool noConfig = false;
    app.add_flag("--no-config", noConfig, "ignore the settings file");
    bool local = false;
    CLI::Option* localOption =
        app.add_flag("--local", local,
                     "the table's dates and times in the system's time zone (TZ) instead of UT "
                     "(the CSV's jd stays UT; default: the settings file's local)");

    std::string telescopeText;
    CLI::Option* telescopeOption = addReportTelescopeOption(
        app, telescopeText,
        "a column of whether this telescope shows each satellite (easy, hard, not): the name of a "
        "[[telescope]] table of the settings file, or its focal length and aperture in mm");

    const std::string wordsProblem = parseCommandWords(app, args);
    if (!wordsProblem.empty()) {
        throw UsageError{wordsProblem};
    }

    EphemerisRequest request;
    if (telescopeOption->count() > 0) {
        EquipmentChoice telescope;
        if (const std::string problem = reportTelescope(telescopeText, noConfig, telescope);
            !problem.empty())
            throw UsageError{problem};
        request.apertureMm = telescope.telescope->apertureMm;
        request.seeingArcsec = telescope.seeingArcsec;
    }
    request.southUp = southUp ? 1 : 0;
    request.csv = csv;
    request.local = local;
    request.precise = precise;
    if (preciseOption->count() == 0 || localOption->count() == 0) {
        Settings settings;
        std::string problem;
        if (!runSettings(Settings{}, noConfig, settings, problem))
            throw UsageError{problem};
        if (preciseOption->count() == 0)
            request.precise = settings.precise.value_or(false);
        if (localOption->count() == 0)
            request.local = settings.local.value_or(false);
    }
    if (jdOption->count() > 0 && dateOption->count() > 0) {
        throw UsageError{"give the first instant with --jd or with --date, not both"};
    }
    if (jdOption->count() > 0) {
        const std::optional<double> jd = parseFiniteNumber(jdText);
        if (!jd) {
            throw UsageError{"--jd: '" + jdText + "' " + notAFiniteNumber};
        }
        if (!isAcceptedJulianDay(*jd)) {
            throw UsageError{"--jd: '" + jdText + "' is outside " + acceptedRangeText};
        }
        request.startCenturies = (*jd - julianDayJ2000) / daysPerCentury;
    } else if (dateOption->count() > 0) {
        request.startCenturies = centuriesOfDate(dateText);
    } else {
        throw UsageError{"the first instant is missing: give --jd JD or --date YYYY-MM-DD[THH:MM]"};
    }
    const std::optional<double> hours = parseFiniteNumber(stepText);
    if (!hours) {
        throw UsageError{"--step-hours: '" + stepText + "' " + notAFiniteNumber};
    }
    request.stepCenturies = *hours / hoursPerCentury;
    const std::optional<long long> count = parseWholeNumber(countText);
    if (!count || *count < 1) {
        throw UsageError{"--count: '" + countText + "' is not a whole number of at least 1"};
    }
    request.count = *count;
    // The instants run one way: the first and the last bound them all. The last is checked here,
    // before the first row, so that a table is either whole or not begun.
    const double lastJulianDay =
        julianDayJ2000 +
        (request.startCenturies + static_cast<double>(request.count - 1) * request.stepCenturies) *
            daysPerCentury;
    if (!isAcceptedJulianDay(lastJulianDay)) {
        char last[64];
        std::snprintf(last, sizeof last, std::fabs(lastJulianDay) < 1e12 ? "%.1f" : "%.6g",
                      lastJulianDay);
        throw UsageError{"--count: the last of the " + std::to_string(request.count) +
                         " instants, JD " + last + ", is outside " + acceptedRangeText};
    }
    if (siteOption->count() > 0) {
        std::string problem;
        request.site = parseSite(siteText, problem);
        if (!request.site) {
            throw UsageError{"--site: '" + siteText + "' " + problem};
        }
        // The altitudes of the first and the last instant (and so of all between).
        const double first = julianDayJ2000 + request.startCenturies * daysPerCentury;
        const double last =
            first + static_cast<double>(request.count - 1) * request.stepCenturies * daysPerCentury;
        if (!isSiteJulianDay(first) || !isSiteJulianDay(last)) {
            throw UsageError{"--site: the instants asked for are not all within " +
                             std::string(siteRangeText)};
        }
    }
    return request;
}

// The columns of the CSV, in order; writeEphemerisRows gives a row's numbers in the same order.
const std::vector<std::string> csvColumns = {"jd",
                                             "moon",
                                             "x",
                                             "y",
                                             "depth",
                                             "east_arcsec",
                                             "north_arcsec",
                                             "magnitude",
                                             "planet_ra_deg",
                                             "planet_dec_deg"};

// Where the planet's place on the sky (and with --precise the satellites' Earth and Uranus, and
// the planet's place above a --site) comes from. Over a run
// of instants less than a few node spacings apart: the interpolated planet track (within 0.005"
// of VSOP87 evaluated directly, a small part of its cost once the nodes are filled), and above
// the site the same for instants at most a day apart (ERFA's apparent-place context from nodes a
// day apart too); otherwise VSOP87 evaluated afresh at each instant (over a run with Uranus
// evaluated twice rather than three times: precisePlanetAtOfRun). Above the site, the place of
// the row carried to the horizon by ERFA's context of the instant, made once for it.
struct EphemerisSky {
    std::optional<PlanetTrack> track;
    std::optional<SiteSky> site;
    bool run = false;  // a run of instants, too far apart for the track
};

// A track pays for itself from this many instants (eight nodes a body against four evaluations
// an instant) when they are at most this far apart.
constexpr long long trackFromCount = 5;
constexpr double trackStepDays = 64;
constexpr double siteSkyStepDays = 1;

// Without --precise every number of the chart's theory stays as the instant alone gives it; the
// planet's place on the sky and above the site, VSOP87's in both modes, come from the tracks over
// a run.
void chooseSky(const EphemerisRequest& request, EphemerisSky& sky) {
    const double stepDays = std::fabs(request.stepCenturies * daysPerCentury);
    if (request.count < trackFromCount)
        return;
    if (!(stepDays <= trackStepDays)) {
        sky.run = true;
        return;
    }
    sky.track.emplace();
    if (request.site && stepDays <= siteSkyStepDays)
        sky.site.emplace(*request.site);
}

// True when every number of a row is finite.
bool allFinite(std::initializer_list<double> values) {
    for (double value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

// One satellite's numbers at an instant: its chart offset, its offset on the sky and its
// magnitude.
struct SatelliteRow {
    ChartOffset chart;  // chart units, turned as the request asks
    SkyOffset sky;      // arc seconds east and north of the planet's centre, north up
    double magnitude = 0;
};

// Everything a table prints at one instant.
struct EphemerisInstant {
    double julianDay = 0;  // UT
    PlanetGeometry planet;
    EquatorialPlace planetSky;  // the planet's astrometric place, VSOP87
    std::array<SatelliteRow, satelliteCount> satellites{};
    std::optional<HorizontalPlace> planetPlace;  // with --site
};

// Given the request and T (Julian centuries from J2000.0, UT); returns the instant's numbers.
EphemerisInstant ephemerisAt(const ReferenceData& data, const EphemerisRequest& request,
                             EphemerisSky& sky, double T, double julianDay) {
    EphemerisInstant instant;
    instant.julianDay = julianDay;
    // The chart's theory on the mean elements, or for --precise the corrected theory on VSOP87
    // (directly or from the track). The planet's place on the sky is VSOP87's in both modes: the
    // mean elements' place is 43' to 60' from it, and the place is for pointing and for a
    // catalogue's cone.
    SatellitesAtInstant satellites;
    const PrecisePlanet planet = sky.track ? sky.track->at(T)
                                 : sky.run ? precisePlanetAtOfRun(T)
                                           : precisePlanetAt(T);
    instant.planetSky = {planet.geometry.raDeg, planet.geometry.decDeg};
    if (request.precise) {
        instant.planet = planet.geometry;
        satellites = preciseSatellitesAt(data, planet, request.southUp, SatelliteNumbers::all);
    } else {
        instant.planet = computePlanetGeometry(data, T);
        satellites = chartTheorySatellitesAt(data, instant.planet, T, request.southUp,
                                             SatelliteNumbers::all);
    }
    if (request.site) {
        // The row's own place (of T, which the Julian Day gives back to within a rounding):
        // one evaluation of VSOP87 at most a row.
        instant.planetPlace =
            sky.site ? sky.site->place(SkyBody::uranus, julianDay)
                     : horizontalPlaceOfPlanet(planet.geometry.raDeg, planet.geometry.decDeg,
                                               planet.geometry.distance, *request.site, julianDay);
    }
    for (int i = 0; i < satelliteCount; ++i) {
        SatelliteRow& row = instant.satellites[i];
        row.chart = satellites[i].chart;
        // East and north are the north-up x and y read back, so that a row's two pairs agree
        // exactly in either reading.
        row.sky = skyOffsetOfChart(satellites[i].northUp, instant.planet.distance);
        row.magnitude = satellites[i].magnitude;
    }
    return instant;
}

// Whether the telescope of the request shows satellite i at the instant: easy, hard or not.
std::string_view visibilityOf(const EphemerisRequest& request, const EphemerisInstant& instant,
                              int i) {
    const SatelliteRow& s = instant.satellites[i];
    return visibilityWord(satelliteVisibility(
        *request.apertureMm, request.seeingArcsec, s.magnitude, separationArcsec(s.sky),
        uranusMagnitudeAtUnitDistance + instant.planet.distanceModulus,
        uranusSemiDiameter / instant.planet.distance));
}

// The header line of the table or CSV.
void writeEphemerisHeader(const EphemerisRequest& request) {
    if (request.csv) {
        for (std::size_t k = 0; k < csvColumns.size(); ++k)
            std::cout << (k > 0 ? "," : "") << csvColumns[k];
        std::cout << skyColumnsCsvHeader(request.site.has_value())
                  << (request.apertureMm ? ",visibility" : "") << '\n';
    } else {
        char header[160];
        std::snprintf(header, sizeof header, "%-10s %-8s  %-9s %9s %9s  %-6s  %9s", "Date",
                      request.local ? "Local" : "UT", "Satellite", "East(\")", "North(\")", "Side",
                      "Magnitude");
        std::cout << header << skyColumnsTableHeader(request.site.has_value())
                  << (request.apertureMm ? "  Seen" : "") << '\n';
    }
}

// Writes the rows of one instant, a satellite a row, each CSV row made in `line` (its room kept
// from row to row). Returns false, after one line on standard error, when the theory gives a
// number that is not finite (the rows before it written).
bool writeEphemerisRows(const ReferenceData& data, const EphemerisRequest& request,
                        const EphemerisInstant& instant, TextRow& line) {
    const double julianDay = instant.julianDay;
    const std::string when = request.csv     ? std::string()
                             : request.local ? localDateTimeText(julianDay)
                                             : dateTimeText(julianDay);
    for (int i = 0; i < satelliteCount; ++i) {
        const SatelliteRecord& satellite = data.satellites[i];
        const SatelliteRow& s = instant.satellites[i];
        if (!allFinite(
                {s.chart.x, s.chart.y, s.chart.depth, s.sky.east, s.sky.north, s.magnitude})) {
            if (!flushStandardOutput(commandName))
                return false;
            std::cerr << commandName << ": the theory gives no finite numbers at JD "
                      << exactText(julianDay) << "\n";
            return false;
        }
        if (request.csv) {
            line.clear();
            line.number(julianDay);
            line.text(',');
            line.text(trimmedName(satellite.name));
            for (const double value :
                 {s.chart.x, s.chart.y, s.chart.depth, s.sky.east, s.sky.north, s.magnitude,
                  instant.planetSky.raDeg, instant.planetSky.decDeg}) {
                line.text(',');
                line.number(value);
            }
            skyColumnsCsv(line, s.sky, instant.planetPlace);
            if (request.apertureMm) {
                line.text(',');
                line.text(visibilityOf(request, instant, i));
            }
            line.text('\n');
            std::cout.write(line.view().data(), static_cast<std::streamsize>(line.view().size()));
        } else {
            char row[160];
            std::snprintf(row, sizeof row, "%s  %s %9.1f %9.1f  %-6s  %9.2f", when.c_str(),
                          satellite.name.c_str(), s.sky.east, s.sky.north,
                          s.chart.depth < 0 ? "behind" : "front", s.magnitude);
            std::cout << row << skyColumnsTable(s.sky, instant.planetPlace);
            if (request.apertureMm)
                std::cout << "  " << visibilityOf(request, instant, i);
            std::cout << '\n';
        }
    }
    return true;
}

// Writes every instant of the request to standard output and returns 0. Stops after one line on
// standard error when a write fails (returns 1), when the theory gives a number that is not
// finite (1), or when the steps leave the range of instants accepted (2).
int writeEphemeris(const EphemerisRequest& request) {
    const ReferenceData data = loadReferenceData();
    writeEphemerisHeader(request);
    EphemerisSky sky;
    chooseSky(request, sky);
    TextRow line;
    double T = request.startCenturies;
    for (long long k = 0; k < request.count; ++k) {
        if (k > 0) {
            T = T + request.stepCenturies;
        }
        if (!standardOutputIntact(commandName))
            return 1;
        const double julianDay = T * daysPerCentury + julianDayJ2000;
        if (!isAcceptedJulianDay(julianDay)) {
            if (!flushStandardOutput(commandName))
                return 1;
            std::cerr << commandName << ": the instants leave " << acceptedRangeText << "\n";
            return 2;
        }
        if (!writeEphemerisRows(data, request, ephemerisAt(data, request, sky, T, julianDay), line))
            return 1;
    }
    return flushStandardOutput(commandName) ? 0 : 1;
}

}  // namespace

// Given the words after "ephemeris"; writes the table or the CSV to standard output and returns
// 0, or writes one line naming the problem with the --help hint to standard error and returns 2.
// --help writes the usage to standard output and returns 0. Output that cannot be written ends
// the command with one line on standard error and status 1.
int runEphemerisCommand(const std::vector<std::string>& args) {
    CLI::App app{
        std::string("The offsets of the five satellites of Uranus from the planet's centre for a "
                    "series of instants. The instants accepted are those of ") +
            acceptedRangeText + ", where the theory gives finite numbers.",
        commandName};
    EphemerisRequest request;
    if (const std::optional<int> status =
            readCommandRequest(app, commandName, [&] { request = parseRequest(args, app); })) {
        return *status;
    }
    return writeEphemeris(request);
}

}  // namespace uf
