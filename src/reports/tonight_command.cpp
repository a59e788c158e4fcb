// `uranus-finder tonight`: the night at a site (Sun, twilight, Uranus's rising, transit and
// setting), the observing window, and the satellites' farthest instants and elongations.
#include "reports/tonight_command.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>

#include "cli/command_words.h"
#include "cli/output_check.h"
#include "cli/site_option.h"
#include "data/reference_data.h"
#include "numbers/decimal_conversion.h"
#include "reports/tonight_report.h"
#include "settings/settings.h"
#include "settings/settings_options.h"
#include "sky/night.h"
#include "sky/satellite_watch.h"
#include "sky/site_years.h"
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
};

// Given the site and the text of --date (YYYY-MM-DD on the chart's calendar); returns the Julian
// Day (UT) of mean noon at the site's longitude on that date. Throws UsageError.
double noonOfDate(const Site& site, const std::string& text) {
    CalendarDate date;
    DateProblem problem = DateProblem::wrongForm;
    if (text.find('T') == std::string::npos) {
        problem = parseUtDateTime(text + "T00:00", date);
    }
    if (problem == DateProblem::wrongForm) {
        throw UsageError{"--date: '" + text + "' is not a date of the form YYYY-MM-DD"};
    }
    if (problem != DateProblem::none) {
        throw UsageError{"--date: '" + text + "' " + dateProblemText(problem)};
    }
    const double noon = calendarToJulianDay(date.month, date.day, date.year, 0).julianDay + 0.5 -
                        site.longitudeDeg / 360;
    // The night and the elongation days around it (three days either side).
    if (!isSiteJulianDay(noon - 4) || !isSiteJulianDay(noon + 5))
        throw UsageError{"--date: '" + text + "' is outside " + siteRangeText};
    return noon;
}

// Given the site and the system clock; returns the date YYYY-MM-DD of the night that is under
// way or comes next at the site: the mean solar date at the site twelve hours earlier.
std::string dateOfComingNight(const Site& site, std::time_t now) {
    const double julianDay = static_cast<double>(now) / secondsPerDay + unixEpochJulianDay;
    const std::string text = dateTimeText(julianDay + site.longitudeDeg / 360 - 0.5);
    return text.substr(0, text.find(' '));
}

// The site of the settings file, for a night asked for without --site. Throws UsageError when
// there is none, or when the file cannot be read.
std::string siteOfSettings(bool noConfig) {
    Settings settings;
    std::string problem;
    if (!runSettings(Settings{}, noConfig, settings, problem))
        throw UsageError{problem};
    if (!settings.site)
        throw UsageError{"--site is required (or a site in the settings file)"};
    return *settings.site;
}

TonightRequest parseRequest(const std::vector<std::string>& args, std::time_t now, CLI::App& app) {
    TonightRequest request;
    std::string siteText;
    std::string dateText;
    std::string minText = "20";
    CLI::Option* siteOption =
        app.add_option("--site", siteText,
                       "the observer's latitude and longitude in degrees (north and east "
                       "positive) and height in metres (default: the site of the settings file)")
            ->type_name("LAT,LON[,HEIGHT_M]");
    bool noConfig = false;
    app.add_flag("--no-config", noConfig, "ignore the settings file");
    CLI::Option* dateOption =
        app.add_option("--date", dateText,
                       "the night that begins on the evening of this date at the site (default: "
                       "the current or coming night by the system clock)")
            ->type_name("YYYY-MM-DD");
    app.add_option("--twilight", request.twilight,
                   "how dark the sky must be: the Sun below -6, -12 or -18 degrees")
        ->type_name("civil|nautical|astronomical")
        ->check(CLI::IsMember({"civil", "nautical", "astronomical"}).description(""))
        ->capture_default_str();
    app.add_option("--min-altitude", minText, "how high Uranus must be, degrees (0 to 89)")
        ->type_name("DEG")
        ->capture_default_str();
    app.add_flag("--local", request.local, "times in the system's time zone (TZ) instead of UT");
    app.add_flag("--csv", request.csv, "comma-separated values, one row per event");

    const std::string wordsProblem = parseCommandWords(app, args);
    if (!wordsProblem.empty()) {
        throw UsageError{wordsProblem};
    }
    std::string problem;
    if (siteOption->count() == 0)
        siteText = siteOfSettings(noConfig);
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
    request.date = dateOption->count() > 0 ? dateText : dateOfComingNight(request.site, now);
    request.localNoon = noonOfDate(request.site, request.date);
    return request;
}

TonightReport computeReport(const ReferenceData& data, const TonightRequest& request) {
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
    report.night = computeNight(question);
    SatelliteSky sky(data);
    if (!report.night.windows.empty()) {
        report.farthest = farthestInWindows(sky, report.night.windows);
        SiteSky above(request.site);
        for (int i = 0; i < moonCount; ++i) {
            report.farthestUranus[i] = above.place(SkyBody::uranus, report.farthest[i].julianDay);
        }
    }
    report.elongationSpan = {report.night.sunNoon - 3, report.night.nextSunNoon + 3};
    report.elongations = greatestElongations(sky, report.elongationSpan);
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
    const TonightReport report = computeReport(data, request);
    if (request.csv) {
        writeTonightCsv(std::cout, data, report);
    } else {
        writeTonightTable(std::cout, data, report);
    }
    return flushStandardOutput(commandName) ? 0 : 1;
}

}  // namespace uf
