// `uranus-finder ephemeris`: the satellites' offsets for a series of instants, as a table for
// people or as CSV, computed by the chart's own planet geometry and satellite theory with Earth
// and Uranus computed afresh at every instant.
#include "app/ephemeris_command.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/command_number.h"
#include "app/instant_range.h"
#include "app/output_check.h"
#include "data/constants.h"
#include "data/reference_data.h"
#include "ephemeris/moon_theory.h"
#include "ephemeris/planet_geometry.h"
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
};

// A problem with the command line, as one line of text.
struct UsageError {
    std::string message;
};

// Given a decimal text; returns its whole number when the whole text is one that fits.
std::optional<long long> parseWholeNumber(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

// Given the text of --date, YYYY-MM-DDTHH:MM[:SS] in Universal Time; returns T of that instant
// exactly as the start dialog's date entry gives it for the same date, hours, minutes and
// seconds. Throws UsageError for a text that is not such a date, or one outside the range.
double centuriesOfDate(const std::string& text) {
    DialogDate date;
    const DateProblem problem = parseUtDateTime(text, date);
    if (problem != DateProblem::none) {
        throw UsageError{"--date: '" + text + "' " + dateProblemText(problem)};
    }
    const JulianInstant instant =
        calendarToJulianDay(date.month, date.day, date.year, date.utPacked);
    if (!isAcceptedJulianDay(instant.julianDay)) {
        throw UsageError{"--date: '" + text + "' is outside " + acceptedRangeText};
    }
    return instant.centuries;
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
        app.add_option("--date", dateText, "the first instant as a calendar date, Universal Time")
            ->type_name("YYYY-MM-DDTHH:MM[:SS]");
    app.add_option("--step-hours", stepText, "hours between instants; negative goes backwards")
        ->type_name("H")
        ->capture_default_str();
    app.add_option("--count", countText, "number of instants")
        ->type_name("N")
        ->capture_default_str();
    app.add_flag("--south-up", southUp, "x and y of the CSV turned as on a south-up chart");
    app.add_flag("--csv", csv, "comma-separated values whose numbers read back exactly");

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        throw;
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        for (char& c : message) {
            if (c == '\n')
                c = ' ';
        }
        throw UsageError{message};
    }

    EphemerisRequest request;
    request.southUp = southUp ? 1 : 0;
    request.csv = csv;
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
        throw UsageError{"the first instant is missing: give --jd JD or --date YYYY-MM-DDTHH:MM"};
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
    return request;
}

// A double in its shortest-safe form: 17 significant digits read back to the same value.
std::string exactText(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// Given a Julian Day; returns "YYYY-MM-DD HH:MM:SS", Universal Time to the nearest second, on
// the chart's calendar.
std::string dateTimeText(double julianDay) {
    const double shifted = julianDay + 0.5;
    double dayNumber = std::floor(shifted);
    long long seconds = std::llround((shifted - dayNumber) * 86400);
    if (seconds >= 86400) {
        dayNumber = dayNumber + 1;
        seconds = 0;
    }
    const CalendarInstant date = julianDayToCalendar(dayNumber - 0.5);
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%04.0f-%02.0f-%02.0f %02lld:%02lld:%02lld", date.year,
                  date.month, date.day, seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buffer;
}

// True when every number of a row is finite.
bool allFinite(std::initializer_list<double> values) {
    for (double value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

// Writes every instant of the request to standard output and returns 0. Stops after one line on
// standard error when a write fails (returns 1), when the theory gives a number that is not
// finite (1), or when the steps leave the range of instants accepted (2).
int writeEphemeris(const EphemerisRequest& request) {
    const ReferenceData data = loadReferenceData();
    if (request.csv) {
        std::cout << "jd,moon,x,y,depth,east_arcsec,north_arcsec,magnitude\n";
    } else {
        char header[160];
        std::snprintf(header, sizeof header, "%-10s %-8s  %-9s %9s %9s  %-6s  %9s\n", "Date", "UT",
                      "Satellite", "East(\")", "North(\")", "Side", "Magnitude");
        std::cout << header;
    }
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
        const PlanetGeometry planet = computePlanetGeometry(data, T);
        const auto northUp = computeMoonOffsets(data, planet, T, 0);
        const auto chart = request.southUp == 1 ? computeMoonOffsets(data, planet, T, 1) : northUp;
        const std::string when = request.csv ? exactText(julianDay) : dateTimeText(julianDay);
        for (int i = 0; i < moonCount; ++i) {
            const MoonRecord& moon = data.moons[i];
            // On the sky, never turned: west is +x when north is up.
            const double east = -northUp[i].x * uranusSemiDiameter / planet.distance;
            const double north = northUp[i].y * uranusSemiDiameter / planet.distance;
            const double magnitude = moon.magnitudeAtUnitDistance + planet.distanceModulus;
            if (!allFinite({chart[i].x, chart[i].y, chart[i].depth, east, north, magnitude})) {
                if (!flushStandardOutput(commandName))
                    return 1;
                std::cerr << commandName << ": the theory gives no finite numbers at JD "
                          << exactText(julianDay) << "\n";
                return 1;
            }
            if (request.csv) {
                std::cout << when << ',' << trimmedName(moon.name) << ',' << exactText(chart[i].x)
                          << ',' << exactText(chart[i].y) << ',' << exactText(chart[i].depth) << ','
                          << exactText(east) << ',' << exactText(north) << ','
                          << exactText(magnitude) << '\n';
            } else {
                char row[160];
                std::snprintf(row, sizeof row, "%s  %s %9.1f %9.1f  %-6s  %9.2f\n", when.c_str(),
                              moon.name.c_str(), east, north,
                              chart[i].depth < 0 ? "behind" : "front", magnitude);
                std::cout << row;
            }
        }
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
    try {
        request = parseRequest(args, app);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return flushStandardOutput(commandName) ? 0 : 1;
    } catch (const UsageError& e) {
        std::cerr << commandName << ": " << e.message << " (see '" << commandName << " --help')\n";
        return 2;
    }
    return writeEphemeris(request);
}

}  // namespace uf
