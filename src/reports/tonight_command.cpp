// `uranus-finder tonight`: the night at a site (Sun, twilight, Uranus's rising, transit and
// setting), the observing window, and the satellites' farthest instants and elongations.
#include "reports/tonight_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <utility>

#include "cli/command_words.h"
#include "cli/output_check.h"
#include "cli/site_option.h"
#include "data/constants.h"
#include "data/reference_data.h"
#include "ephemeris/planet_geometry.h"
#include "numbers/decimal_conversion.h"
#include "optics/visibility.h"
#include "reports/tonight_report.h"
#include "settings/settings.h"
#include "settings/settings_options.h"
#include "sky/night.h"
#include "sky/night_moon.h"
#include "sky/satellite_watch.h"
#include "sky/site_years.h"
#include "sky/sun_and_site.h"
#include "time/julian_day.h"
#include "time/ut_date_text.h"

namespace uf {
namespace {

constexpr const char* commandName = "uranus-finder tonight";

// The twilights by name and the Sun's altitude that ends each, degrees.
const std::map<std::string, double> twilightAltitudes = {
    {"civil", -6}, {"nautical", -12}, {"astronomical", -18}};

struct TonightRequest {
    Site site;
    std::string date;      // YYYY-MM-DD
    double localNoon = 0;  // Julian Day (UT) of mean noon at the site on the date
    std::string twilight = "nautical";
    double minAltitudeDeg = 20;
    bool local = false;
    bool csv = false;
    bool horizonDip = false;
    int nights = 0;  // a list of this many nights instead of the night's report (0: none)
    std::optional<EquipmentChoice> telescope;  // --telescope: best times for what it shows
};

// A night's date: YYYY-MM-DD, the evening it begins, and mean noon at the site on it.
struct NightDate {
    std::string text;
    double localNoon = 0;  // Julian Day (UT)
};

// Given the site and the Julian Day of 0 h UT of a date; returns the night of that date.
NightDate nightOfDay(const Site& site, double midnightJulianDay) {
    const std::string text = dateTimeText(midnightJulianDay);
    return {text.substr(0, text.find(' ')), midnightJulianDay + 0.5 - site.longitudeDeg / 360};
}

// Given the site and an instant (Julian Day, UT); returns the night under way or coming next at
// the site then: that of the mean solar date at the site twelve hours earlier.
NightDate nightAt(const Site& site, double julianDay) {
    const double local = julianDay + site.longitudeDeg / 360 - 0.5;
    return nightOfDay(site, std::floor(local - 0.5) + 0.5);
}

// Given the site, the text of --date and the system clock; returns the night asked for: a date
// alone is the night that begins on its evening, a date and time (or now) the night under way or
// coming next at that instant. Throws UsageError.
NightDate nightWritten(const Site& site, const std::string& text, std::time_t now) {
    WrittenDate date;
    const DateProblem problem = readWrittenDate(text, now, date);
    if (problem != DateProblem::none) {
        throw UsageError{"--date: '" + text + "' " + dateProblemText(problem)};
    }
    const double julianDay = writtenJulianDay(date);
    return date.dateOnly ? nightOfDay(site, julianDay) : nightAt(site, julianDay);
}

// The settings file's settings (none with --no-config), for what the command line leaves out:
// the site and the horizon's dip. Throws UsageError when the file cannot be read.
Settings settingsOfFile(bool noConfig) {
    Settings settings;
    std::string problem;
    if (!runSettings(Settings{}, noConfig, settings, problem))
        throw UsageError{problem};
    return settings;
}

TonightRequest parseRequest(const std::vector<std::string>& args, std::time_t now, CLI::App& app) {
    TonightRequest request;
    std::string siteText;
    std::string dateText;
    std::string minText = "20";
    CLI::Option* siteOption = addSiteOption(
        app, [&siteText](const std::string& text) { siteText = text; },
        "the observer's latitude and longitude in degrees (north and east positive) and height "
        "in metres (default: the site of the settings file)");
    bool noConfig = false;
    app.add_flag("--no-config", noConfig, "ignore the settings file");
    CLI::Option* dateOption =
        app.add_option("--date", dateText,
                       "the night that begins on the evening of this date at the site, or with a "
                       "time (UT) the night under way or coming next then (default: now, by the "
                       "system clock)")
            ->type_name("YYYY-MM-DD[THH:MM[:SS[.fff]]][Z]|now");
    app.add_option("--twilight", request.twilight,
                   "how dark the sky must be: the Sun below -6, -12 or -18 degrees")
        ->type_name("civil|nautical|astronomical")
        ->check(CLI::IsMember({"civil", "nautical", "astronomical"}).description(""))
        ->capture_default_str();
    app.add_option("--min-altitude", minText, "how high Uranus must be, degrees (0 to 89)")
        ->type_name("DEG")
        ->capture_default_str();
    CLI::Option* dipOption = app.add_flag(
        "--horizon-dip", request.horizonDip,
        "lower the horizon by the dip for the site's height, for a site that looks over the sea "
        "or a plain below it (default: the settings file's horizon_dip, else the sea-level "
        "horizon)");
    std::string nightsText;
    CLI::Option* nightsOption =
        app.add_option("--nights", nightsText,
                       "one line a night for this many nights from the date (1 to 366): the "
                       "window, the Moon and each satellite's greatest separation")
            ->type_name("N");
    CLI::Option* localOption = app.add_flag(
        "--local", request.local,
        "times in the system's time zone (TZ) instead of UT (default: the settings file's local)");
    app.add_flag("--csv", request.csv, "comma-separated values, one row per event");
    std::string telescopeText;
    CLI::Option* telescopeOption = addReportTelescopeOption(
        app, telescopeText,
        "best times only for the satellites this telescope shows, and which it does not: the name "
        "of a [[telescope]] table of the settings file, or its focal length and aperture in mm");

    const std::string wordsProblem = parseCommandWords(app, args);
    if (!wordsProblem.empty()) {
        throw UsageError{wordsProblem};
    }
    std::string problem;
    if (telescopeOption->count() > 0) {
        EquipmentChoice telescope;
        problem = reportTelescope(telescopeText, noConfig, telescope);
        if (!problem.empty())
            throw UsageError{problem};
        request.telescope = telescope;
    }
    if (siteOption->count() == 0 || dipOption->count() == 0 || localOption->count() == 0) {
        const Settings settings = settingsOfFile(noConfig);
        if (siteOption->count() == 0) {
            if (!settings.site)
                throw UsageError{"--site is required (or a site in the settings file)"};
            siteText = *settings.site;
        }
        if (dipOption->count() == 0)
            request.horizonDip = settings.horizonDip.value_or(false);
        if (localOption->count() == 0)
            request.local = settings.local.value_or(false);
    }
    const std::optional<Site> site = parseSite(siteText, problem);
    if (!site) {
        throw UsageError{"--site: '" + siteText + "' " + problem};
    }
    request.site = *site;
    const std::optional<double> minimum = parseFiniteNumber(minText);
    if (!minimum || *minimum < 0 || *minimum > 89) {
        throw UsageError{"--min-altitude: '" + minText + "' is not a number from 0 to 89"};
    }
    request.minAltitudeDeg = *minimum;
    if (nightsOption->count() > 0) {
        const std::optional<double> nights = parseFiniteNumber(nightsText);
        if (!nights || *nights < 1 || *nights > 366 || *nights != std::floor(*nights)) {
            throw UsageError{"--nights: '" + nightsText + "' is not a whole number from 1 to 366"};
        }
        request.nights = static_cast<int>(*nights);
        // A list of nights gives each night's separations, not what a telescope shows at the best
        // instants: refused rather than ignored.
        if (request.telescope) {
            throw UsageError{"--telescope goes with a night's report, not with --nights"};
        }
    }
    const NightDate night =
        dateOption->count() > 0
            ? nightWritten(request.site, dateText, now)
            : nightAt(request.site, static_cast<double>(now) / secondsPerDay + unixEpochJulianDay);
    request.date = night.text;
    request.localNoon = night.localNoon;
    // The nights and the elongation days around them (three days either side).
    const double lastNoon = request.localNoon + std::max(0, request.nights - 1);
    if (!isSiteJulianDay(request.localNoon - 4) || !isSiteJulianDay(lastNoon + 5)) {
        // The first and the last night whose days around them stay in the range, at this site.
        const double lead = 3.5 + request.site.longitudeDeg / 360;
        const double firstMidnight = std::ceil(firstSiteJulianDay + lead - 0.5) + 0.5;
        const double tail = 5.5 - request.site.longitudeDeg / 360 + std::max(0, request.nights - 1);
        double lastMidnight = std::floor(endOfSiteJulianDays - tail - 0.5) + 0.5;
        if (lastMidnight + tail >= endOfSiteJulianDays)
            lastMidnight -= 1;
        throw UsageError{"--date: '" + (dateOption->count() > 0 ? dateText : "now") +
                         "' is outside the nights planned at this site, " +
                         nightOfDay(request.site, firstMidnight).text + " to " +
                         nightOfDay(request.site, lastMidnight).text +
                         (request.nights > 1
                              ? " for the first of " + std::to_string(request.nights) + " nights"
                              : std::string()) +
                         " (" + siteRangeText + ", less the days around a night)"};
    }
    return request;
}

// Given the request and the Julian Day (UT) of mean noon at the site on a date; returns the
// date YYYY-MM-DD.
std::string dateOfNoon(const TonightRequest& request, double localNoon) {
    return dateTimeText(localNoon + request.site.longitudeDeg / 360).substr(0, 10);
}

// Given the sky above the site, the night and the Moon's night; returns the night's events,
// each with its body's place at its instant.
std::array<NightEvent, nightEventCount> nightEvents(SiteSky& sky, const Night& night,
                                                    const MoonNight& moon) {
    std::array<NightEvent, nightEventCount> events{};
    const auto put = [&](NightEventKind kind, std::optional<double> julianDay, SkyBody body) {
        NightEvent& event = events[static_cast<std::size_t>(kind)];
        event.julianDay = julianDay;
        if (julianDay)
            event.place = sky.place(body, *julianDay);
    };
    put(NightEventKind::sunset, night.sunset, SkyBody::sun);
    put(NightEventKind::twilightEnd, night.twilightEnd, SkyBody::sun);
    put(NightEventKind::twilightStart, night.twilightStart, SkyBody::sun);
    put(NightEventKind::sunrise, night.sunrise, SkyBody::sun);
    put(NightEventKind::uranusRise, night.uranusRise, SkyBody::uranus);
    put(NightEventKind::uranusTransit, night.uranusTransit, SkyBody::uranus);
    put(NightEventKind::uranusSet, night.uranusSet, SkyBody::uranus);
    const MoonSky moonSky(night.sunMidnight);
    for (const auto& [kind, julianDay] : {std::pair{NightEventKind::moonRise, moon.rise},
                                          std::pair{NightEventKind::moonSet, moon.set}}) {
        NightEvent& event = events[static_cast<std::size_t>(kind)];
        event.julianDay = julianDay;
        if (julianDay)
            event.place = moonSky.at(sky.site(), *julianDay).place;
    }
    return events;
}

// Given the tables, the request and the sky above its site; returns the report. One planet
// track serves the night, its events, the satellites and their elongations: a night's and a
// week's instants take the same few nodes.
TonightReport computeReport(const ReferenceData& data, const TonightRequest& request,
                            SiteSky& above) {
    TonightReport report;
    report.site = request.site;
    report.date = request.date;
    report.twilightName = request.twilight;
    report.twilightAltitudeDeg = twilightAltitudes.at(request.twilight);
    report.minAltitudeDeg = request.minAltitudeDeg;
    report.local = request.local;
    NightQuestion question;
    question.site = request.site;
    question.localNoon = request.localNoon;
    question.twilightAltitudeDeg = report.twilightAltitudeDeg;
    question.minAltitudeDeg = request.minAltitudeDeg;
    question.horizonDip = request.horizonDip;
    report.horizonDipDeg = horizonDipOf(question);
    SatelliteSky sky(data, above.track());
    if (request.nights > 0) {
        for (int k = 0; k < request.nights; ++k) {
            question.localNoon = request.localNoon + k;
            NightLine line;
            line.date = dateOfNoon(request, question.localNoon);
            line.night = computeNight(question, above);
            line.moon = moonOfNight(question, line.night);
            if (!line.night.windows.empty())
                line.farthest = farthestInWindows(sky, line.night.windows);
            report.nights.push_back(line);
        }
        return report;
    }
    report.night = computeNight(question, above);
    report.moon = moonOfNight(question, report.night);
    report.sunRisingAltitudeDeg =
        risingAltitudeDeg(SkyBody::sun, report.night.sunMidnight, report.horizonDipDeg);
    report.uranusRisingAltitudeDeg =
        risingAltitudeDeg(SkyBody::uranus, report.night.uranusTransit, report.horizonDipDeg);
    report.events = nightEvents(above, report.night, report.moon);
    if (!report.night.windows.empty()) {
        report.farthest = farthestInWindows(sky, report.night.windows);
        report.best = bestInWindows(sky, above, report.night.windows, report.farthest);
        for (int i = 0; i < satelliteCount; ++i) {
            report.farthestUranus[i] = above.place(SkyBody::uranus, report.farthest[i].julianDay);
            report.bestUranus[i] = above.place(SkyBody::uranus, report.best[i].at.julianDay);
        }
        if (request.telescope) {
            // At each best instant: the satellite's magnitude and separation, the planet's
            // magnitude and size at its distance then.
            report.telescopeName = request.telescope->telescope->name;
            report.bestVisibility.emplace();
            for (int i = 0; i < satelliteCount; ++i) {
                const SatelliteMoment& b = report.best[i].at;
                const PlanetGeometry planet =
                    computePlanetGeometry(data, (b.julianDay - julianDayJ2000) / daysPerCentury);
                (*report.bestVisibility)[i] = satelliteVisibility(
                    request.telescope->telescope->apertureMm, request.telescope->seeingArcsec,
                    b.place.magnitude, separationArcsec(b.place),
                    uranusMagnitudeAtUnitDistance + planet.distanceModulus,
                    uranusSemiDiameter / planet.distance);
            }
        }
    }
    report.elongationSpan = {report.night.sunNoon - 3, report.night.nextSunNoon + 3};
    report.elongations = greatestElongations(sky, data, report.elongationSpan);
    for (const Elongation& e : report.elongations.maxima) {
        report.elongationSky.push_back(skyStateAt(question, above, e.at.julianDay));
        report.elongationUranus.push_back(above.place(SkyBody::uranus, e.at.julianDay));
    }
    return report;
}

}  // namespace

int runTonightCommand(const std::vector<std::string>& args, std::time_t now) {
    CLI::App app{
        "When Uranus is high in a dark sky from a site tonight, and when in that window each "
        "satellite is farthest from the planet.",
        commandName};
    TonightRequest request;
    if (const std::optional<int> status =
            readCommandRequest(app, commandName, [&] { request = parseRequest(args, now, app); })) {
        return *status;
    }
    const ReferenceData data = loadReferenceData();
    SiteSky above(request.site);
    const TonightReport report = computeReport(data, request, above);
    if (request.nights > 0) {
        if (request.csv) {
            writeNightsCsv(std::cout, data, report);
        } else {
            writeNightsTable(std::cout, data, report);
        }
    } else if (request.csv) {
        writeTonightCsv(std::cout, data, report);
    } else {
        writeTonightTable(std::cout, data, report);
    }
    return flushStandardOutput(commandName) ? 0 : 1;
}

}  // namespace uf
