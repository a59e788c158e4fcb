/*
 * Turns a finished TonightReport into text on a stream: a table or CSV for one night, and a table
 * or CSV for a list of nights. No astronomy is worked out here; the writers format instants,
 * angles and lengths and put a reason in words where an event or a window is missing. Instants go
 * through whenText, so rounding and time zone are settled in one place. Several of the report's
 * lists are read side by side by index, and the satellites' best and farthest places are read only
 * for a night that has windows.
 */
#include "reports/tonight_report.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "numbers/decimal_conversion.h"
#include "platform/time_zone.h"
#include "time/julian_day.h"
#include "time/ut_date_text.h"

namespace uf {
namespace {

// The text strftime makes of parts with format, however long (a zone's abbreviation can be).
std::string formattedTime(const char* format, const std::tm& parts) {
    // strftime returns 0 when the result does not fit, so the buffer grows fourfold from 64
    // characters and the last try is at 65536. A result that is really empty also returns 0 and
    // ends as the empty text after those tries.
    std::string buffer(64, '\0');
    while (buffer.size() <= 65536) {
        const std::size_t length = std::strftime(buffer.data(), buffer.size(), format, &parts);
        if (length > 0) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 4);
    }
    return "";
}

// Given a Julian Day (UT) and whether the time is wanted in the system's zone and for CSV;
// returns the instant as a text: "YYYY-MM-DD HH:MM" for the table, rounded to the nearest minute
// as the almanacs round (with the zone's abbreviation when local, "UTC" when TZ names no zone the
// system has), "YYYY-MM-DDTHH:MM:SSZ" or "...+HH:MM" (with ":SS" for an offset of seconds, a
// historic zone's mean time) for CSV. Every time of the tables is written by it.
std::string whenText(double julianDay, bool local, bool csv) {
    // Days since the Unix epoch, the zero that time_t counts from, so the same number serves the
    // UT and the local branch.
    const double days = julianDay - unixEpochJulianDay;
    // Written as a negated "less than" so that a NaN lands here too. Below the limit, days times
    // 86400 stays under 9e16, well inside a long long, so the llround calls that follow cannot
    // overflow.
    if (!(std::fabs(days) < 1e12))
        return dateTimeText(julianDay, csv) + (local ? " UT" : "");  // beyond any calendar
    // Rounding to whole minutes comes before the split into date and time, so a carry reaches the
    // hour and the date. Half a day and 30.24 s is 0.50035 days, or 720.504 minutes, which rounds
    // to 721 and reads 12:01.
    const long long minutes = std::llround(days * 1440);
    if (!local) {
        if (!csv) {
            // The minute nearest the instant, on the chart's calendar.
            return dateTimeText(static_cast<double>(minutes) / 1440 + unixEpochJulianDay, false);
        }
        std::string text = dateTimeText(julianDay, true);
        // Where the date ends, for a year of any width.
        text[text.find(' ')] = 'T';
        text += 'Z';
        return text;
    }
    // CSV keeps the nearest second. The table takes the minute already rounded, because strftime's
    // %H:%M drops the seconds and would otherwise round down.
    const std::time_t when = csv ? static_cast<std::time_t>(std::llround(days * secondsPerDay))
                                 : static_cast<std::time_t>(minutes) * 60;
    std::tm parts{};
    // localtime_r gives null when the year does not fit in a std::tm; the instant is then written
    // in UT and says so, instead of reading unset parts.
    if (localtime_r(&when, &parts) == nullptr) {
        return dateTimeText(julianDay, csv) + " UT";
    }
    if (csv) {
        // The sign is written apart from the size, so hours and minutes both come from the
        // absolute value. An offset of -12600 s gives '-', 3 and 30, hence "-03:30"; at -1800 s
        // the hour is 0 and the sign still shows.
        const long offset = std::labs(parts.tm_gmtoff);  // seconds
        char zone[48];
        std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", parts.tm_gmtoff < 0 ? '-' : '+',
                      offset / 3600, offset / 60 % 60);
        std::string text = formattedTime("%Y-%m-%dT%H:%M:%S", parts) + zone;
        // An offset that is not a whole number of minutes needs its seconds, or the written time
        // would name another instant: 561 s gives "+00:09" and then ":21".
        if (offset % 60 != 0) {
            std::snprintf(zone, sizeof zone, ":%02ld", offset % 60);
            text += zone;
        }
        return text;
    }
    if (!timeZoneUsable(std::getenv("TZ")))
        return formattedTime("%Y-%m-%d %H:%M", parts) + " UTC";
    return formattedTime("%Y-%m-%d %H:%M %Z", parts);
}

// The format must take exactly one double; callers pass "%.0f" for whole degrees and "%g" for a
// limit that may have decimals.
std::string degreesText(double value, const char* format = "%.1f") {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string durationText(double days) {
    const long long minutes = std::llround(days * 1440);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%lld h %02lld min", minutes / 60, minutes % 60);
    return buffer;
}

// Why a Sun event (the setting and rising, or with `twilight` the ends of twilight) does not
// happen tonight, for the table and the CSV's note.
std::string missingSunEvent(const TonightReport& r, bool twilight) {
    // Sunset and sunrise are judged against the altitude at which the Sun counts as rising, which
    // takes in the horizon's dip; twilight is judged against its own altitude.
    const double level = twilight ? r.twilightAltitudeDeg : r.sunRisingAltitudeDeg;
    const std::string levelText = degreesText(level, "%.0f") + " deg";
    // The Sun is lowest at its midnight. If it is still at or above the level then, it never gets
    // down to it; if it is below, a missing event means it never climbs up to it.
    if (r.night.sunMidnightAltitudeDeg >= level) {
        return twilight ? "the Sun stays above " + levelText : "midnight Sun";
    }
    return twilight ? "the Sun stays below " + levelText : "polar night";
}

// Uranus is highest at transit. Below the rising altitude even there, it stays down; otherwise a
// missing rising or setting means that it stays up.
std::string missingUranusEvent(const TonightReport& r) {
    return r.night.uranusTransitAltitudeDeg < r.uranusRisingAltitudeDeg
               ? "it does not rise at this site"
               : "it does not set at this site";
}

// No span above the horizon means the Moon is down throughout, and a single span that runs from
// one solar transit to the next means it is up throughout. The ends are compared exactly, so they
// must be the very values held in the night. In the remaining case the Moon does cross the
// horizon, but the crossing asked for falls outside the day covered.
std::string missingMoonEvent(const TonightReport& r) {
    if (r.moon.up.empty()) {
        return "the Moon stays below the horizon";
    }
    if (r.moon.up.size() == 1 && r.moon.up.front().from == r.night.sunNoon &&
        r.moon.up.front().to == r.night.nextSunNoon) {
        return "the Moon stays above the horizon";
    }
    return "not between the Sun's transits";
}

// One event of the night as written: its names, its instant and place or why it does not happen.
struct EventLine {
    std::string event;  // CSV name
    std::string label;  // table label
    // "Sun", "Uranus" or "Moon": the CSV's body column, and what the table tests to decide whether
    // an azimuth is worth giving.
    std::string body;
    // Empty when the event does not happen tonight; missing then tells why. The place is set
    // together with the instant.
    std::optional<double> when;
    std::optional<HorizontalPlace> place;
    // Filled in for events that do happen as well, so it means something only while when is empty.
    std::string missing;
};

// The order of these lines must be that of NightEventKind, since line k takes its instant and
// place from r.events[k]. A new kind of event needs its line at the same position.
std::vector<EventLine> eventLines(const TonightReport& r) {
    // The twilight's name must not be empty, as its first letter is raised for the label:
    // "nautical" becomes "Nautical twilight", followed by "ends" or "begins".
    const std::string twilight(1, static_cast<char>(std::toupper(r.twilightName[0])));
    const std::string name = twilight + r.twilightName.substr(1) + " twilight";
    std::vector<EventLine> lines = {
        {"sunset", "Sun sets", "Sun", {}, {}, missingSunEvent(r, false)},
        {"twilight_end", name + " ends", "Sun", {}, {}, missingSunEvent(r, true)},
        {"twilight_start", name + " begins", "Sun", {}, {}, missingSunEvent(r, true)},
        {"sunrise", "Sun rises", "Sun", {}, {}, missingSunEvent(r, false)},
        {"uranus_rise", "Uranus rises", "Uranus", {}, {}, missingUranusEvent(r)},
        {"uranus_transit", "Uranus transits", "Uranus", {}, {}, ""},
        {"uranus_set", "Uranus sets", "Uranus", {}, {}, missingUranusEvent(r)},
        {"moon_rise", "Moon rises", "Moon", {}, {}, missingMoonEvent(r)},
        {"moon_set", "Moon sets", "Moon", {}, {}, missingMoonEvent(r)},
    };
    for (std::size_t k = 0; k < lines.size(); ++k) {
        lines[k].when = r.events[k].julianDay;
        lines[k].place = r.events[k].place;
    }
    return lines;
}

// Notes hold commas, as in "(at most 12.3 deg, at transit)", and unquoted they would spill into
// the next columns. An empty note stays an empty field without quotes.
std::string csvQuoted(const std::string& text) {
    return text.empty() ? text : "\"" + text + "\"";
}

// The CSV words are single tokens without blanks, for programs to match, while the table's are
// phrases to read.
const char* skyText(SkyState state, bool csv) {
    switch (state) {
        case SkyState::window:
            return csv ? "window" : "in the window";
        case SkyState::twilight:
            return "twilight";
        case SkyState::uranusLow:
            return csv ? "uranus_low" : "Uranus low";
        case SkyState::daylight:
            return "daylight";
    }
    return "";
}

// The Moon's lines of the table: its phase, its distance from Uranus and how long it is up in the
// windows.
std::string moonSentence(const TonightReport& r) {
    const MoonNight& m = r.moon;
    std::string text = degreesText(m.illuminatedFraction * 100, "%.0f") + " % lit, " +
                       degreesText(m.fromUranusDeg, "%.0f") + " deg from Uranus at " +
                       whenText(m.middle, r.local, false);
    // Without a window there is no length to compare with, so the second line is left out. Its 29
    // blanks are the table's label width of 28 and the blank after it; they must change with that
    // width.
    if (m.windowsDays > 0) {
        // On a line of its own, under the first's text.
        text += ",\n" + std::string(29, ' ') + "up " + durationText(m.upInWindowsDays) +
                " of the window's " + durationText(m.windowsDays);
    }
    return text;
}

// The heading's line for a horizon lowered by the dip, with its end of line; empty for the
// sea-level horizon.
std::string dipHeading(const TonightReport& r) {
    // The line brings its own end of line, so a writer can stream the result without testing it
    // first.
    if (r.horizonDipDeg <= 0) {
        return "";
    }
    char line[120];
    std::snprintf(line, sizeof line,
                  "Horizon lowered by the dip for the height, %.2f deg (a site above the sea or a "
                  "plain)\n",
                  r.horizonDipDeg);
    return line;
}

// Why a night has no window, in a few words for a line of the list of nights.
std::string noWindowWords(NoWindow why) {
    // The empty text for none matters: writeNightsCsv takes it to mean that the night has a window
    // and leaves the note blank. The longest words must fit the 26 characters that the table of
    // nights gives them with "- (" and ")".
    switch (why) {
        case NoWindow::none:
            return "";
        case NoWindow::midnightSun:
            return "midnight Sun";
        case NoWindow::twilightAllNight:
            return "twilight all night";
        case NoWindow::uranusTooLow:
            return "Uranus too low";
        case NoWindow::uranusInDaylight:
            return "Uranus up by day";
    }
    return "";
}

// The windows of a night together: from the first's start to the last's end, and their length.
double windowsLength(const Night& night) {
    // Adds up the windows and leaves out the gaps between them. Windows of 2 h and 3 h with 4 h
    // between give 5 h, although the line of the night runs 9 h from the first start to the last
    // end.
    double days = 0;
    for (const TimeSpan& w : night.windows)
        days += w.to - w.from;
    return days;
}

// The time of day of an instant, HH:MM, in UT or the system's zone.
std::string clockText(double julianDay, bool local) {
    const std::string text = whenText(julianDay, local, false);
    // Counts on a date of ten characters and one blank, which puts the time at positions 11 to 15:
    // "2030-01-05 18:42 CET" gives "18:42". The zone is lost here, so the table of nights names it
    // in its heading.
    return text.substr(11, 5);
}

// The names of the zone the nights' times are in, in the order the nights meet them ("CET", or
// "CET/CEST" across a change of clocks), from the times of their windows' middles.
std::string zoneNames(const TonightReport& r) {
    std::vector<std::string> names;
    for (const NightLine& n : r.nights) {
        const std::string text = whenText(n.moon.middle, true, false);
        // Finds the second blank of "date time zone"; what follows it is the zone's name. A text
        // without one counts as UTC.
        const std::size_t blank = text.find(' ', text.find(' ') + 1);
        const std::string name = blank == std::string::npos ? "UTC" : text.substr(blank + 1);
        // A name is added when first met, so a zone that changes and changes back is still named
        // once, and nights within one zone give a single name.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : "/") + name;
    return joined.empty() ? "UTC" : joined;
}

}  // namespace

void writeNightsTable(std::ostream& out, const ReferenceData& data, const TonightReport& r) {
    char line[240];
    // The sign of a coordinate becomes its letter and the number is written without it, so
    // -33.8688 reads "33.8688 S" and zero counts as N or E. The joined zone text is a temporary
    // that lives to the end of this statement, so its c_str() must stay inside the call.
    std::snprintf(line, sizeof line,
                  "Uranus from %.4f %c, %.4f %c, %.0f m: %zu night%s from %s%s\n",
                  std::fabs(r.site.latitudeDeg), r.site.latitudeDeg < 0 ? 'S' : 'N',
                  std::fabs(r.site.longitudeDeg), r.site.longitudeDeg < 0 ? 'W' : 'E',
                  r.site.heightM, r.nights.size(), r.nights.size() == 1 ? "" : "s", r.date.c_str(),
                  r.local ? (" (times " + zoneNames(r) + ")").c_str() : " (times UT)");
    out << line;
    out << dipHeading(r);
    // The twilight's altitude is a whole number of degrees, but the minimum can be given with
    // decimals, and %g keeps 22.5 as it is while writing 20 without a point.
    std::snprintf(line, sizeof line, "Window: Sun below %.0f deg, Uranus above %g deg\n\n",
                  r.twilightAltitudeDeg, r.minAltitudeDeg);
    out << line;
    // The widths are repeated in the rows below, where a percent or inch mark takes one place of
    // its column: 5 for "Moon" is %4.0f and the mark.
    std::snprintf(line, sizeof line, "%-10s  %-14s  %-10s %5s %4s %6s", "Night", "Window", "Length",
                  "Moon", "up", "from U");
    std::string header = line;
    for (int i = 0; i < satelliteCount; ++i) {
        std::snprintf(line, sizeof line, " %8s", trimmedName(data.satellites[i].name).c_str());
        header += line;
    }
    out << header << '\n';
    for (const NightLine& n : r.nights) {
        std::string text = n.date + "  ";
        // The reason takes the place of both Window and Length: 14 and 10 characters and the two
        // blanks between them make the 26 here, which keeps the Moon's columns in line.
        if (n.night.windows.empty()) {
            std::snprintf(line, sizeof line, "%-26s",
                          ("- (" + noWindowWords(n.night.noWindow) + ")").c_str());
            text += line;
        } else {
            // Start and end are those of the whole stretch, while the length counts just the
            // windows in it, so the two can differ when a night has more than one.
            std::snprintf(line, sizeof line, "%s to %s  %s",
                          clockText(n.night.windows.front().from, r.local).c_str(),
                          clockText(n.night.windows.back().to, r.local).c_str(),
                          durationText(windowsLength(n.night)).c_str());
            text += line;
        }
        const MoonNight& m = n.moon;
        std::snprintf(line, sizeof line, " %4.0f%%", m.illuminatedFraction * 100);
        text += line;
        // Guards the division. A dash also keeps "no window" apart from 0%, which means that the
        // Moon is down for the whole window.
        if (m.windowsDays > 0) {
            std::snprintf(line, sizeof line, " %3.0f%%", m.upInWindowsDays / m.windowsDays * 100);
        } else {
            std::snprintf(line, sizeof line, " %4s", "-");
        }
        text += line;
        std::snprintf(line, sizeof line, " %6.0f", m.fromUranusDeg);
        text += line;
        for (int i = 0; i < satelliteCount; ++i) {
            // The farthest instants are computed just for nights with windows, so they must not be
            // read here without one.
            if (n.night.windows.empty()) {
                std::snprintf(line, sizeof line, " %8s", "-");
            } else {
                std::snprintf(line, sizeof line, " %7.1f\"", separationArcsec(n.farthest[i].place));
            }
            text += line;
        }
        out << text << '\n';
    }
    out << "Length: of the window; Moon: its illuminated fraction, the part of the window it is up "
           "and its\nangle from Uranus (degrees) at the window's middle; then each satellite's "
           "greatest separation\nfrom the planet's centre in the window.\n";
}

void writeNightsCsv(std::ostream& out, const ReferenceData& data, const TonightReport& r) {
    out << "date,window_start_jd,window_start,window_end_jd,window_end,window_hours,moon_jd,"
           "moon_lit_fraction,moon_up_fraction,moon_from_uranus_deg";
    for (int i = 0; i < satelliteCount; ++i) {
        std::string name = trimmedName(data.satellites[i].name);
        // Makes column names such as "ariel_jd" from the satellites' names. The cast to unsigned
        // char is needed because tolower is undefined for a negative char.
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out << ',' << name << "_jd," << name << "_sep_arcsec";
    }
    out << ",note\n";
    for (const NightLine& n : r.nights) {
        out << n.date << ',';
        if (n.night.windows.empty()) {
            // Five commas for the five window columns, each field with its comma after it, so the
            // Moon's figures stay under their names.
            out << ",,,,,";
        } else {
            const double from = n.night.windows.front().from;
            const double to = n.night.windows.back().to;
            out << exactText(from) << ',' << whenText(from, r.local, true) << ',' << exactText(to)
                << ',' << whenText(to, r.local, true) << ','
                << exactText(windowsLength(n.night) * 24) << ',';
        }
        const MoonNight& m = n.moon;
        // The fraction is left empty without a window, since a 0 would read as a Moon that is down
        // throughout it.
        out << exactText(m.middle) << ',' << exactText(m.illuminatedFraction) << ','
            << (m.windowsDays > 0 ? exactText(m.upInWindowsDays / m.windowsDays) : "") << ','
            << exactText(m.fromUranusDeg);
        for (int i = 0; i < satelliteCount; ++i) {
            if (n.night.windows.empty()) {
                // Here the comma comes before each field, so two commas stand for the satellite's
                // empty instant and separation.
                out << ",,";
            } else {
                out << ',' << exactText(n.farthest[i].julianDay) << ','
                    << exactText(separationArcsec(n.farthest[i].place));
            }
        }
        // Blank for a night with a window; otherwise the words get a prefix, as in "no window:
        // midnight Sun", so the note can be read by itself.
        const std::string why = noWindowWords(n.night.noWindow);
        out << ',' << csvQuoted(why.empty() ? why : "no window: " + why) << '\n';
    }
}

// The sentence has no full stop: the table adds one, and the CSV uses the text as its note. The
// switch follows the reason already chosen in the night; the altitudes merely fill in the wording.
std::string noWindowSentence(const TonightReport& r) {
    const Night& n = r.night;
    const std::string sunLevel = degreesText(r.twilightAltitudeDeg, "%.0f") + " deg";
    const std::string minimum = degreesText(r.minAltitudeDeg, "%g") + " deg";
    switch (n.noWindow) {
        case NoWindow::none:
            return "";
        case NoWindow::midnightSun:
            return "No observing window: the Sun does not set tonight at this site (midnight Sun)";
        case NoWindow::twilightAllNight:
            return "No observing window: the Sun does not go below " + sunLevel +
                   " tonight at this site, the sky stays too light";
        case NoWindow::uranusTooLow:
            if (n.uranusTransitAltitudeDeg < 0) {
                return "No observing window: Uranus does not rise at this site";
            }
            // Gives the highest altitude reached, so the reader sees how far the limit is out of
            // reach: with a minimum of 20 and a transit at 12.3, it says "above 20 deg" and "at
            // most 12.3 deg".
            return "No observing window: Uranus does not climb above " + minimum +
                   " at this site (at most " + degreesText(n.uranusTransitAltitudeDeg) +
                   " deg, at transit)";
        case NoWindow::uranusInDaylight:
            // Within 30 degrees of the Sun its nearness is given as the cause; farther away the
            // sentence just says that Uranus is up by day.
            if (n.sunElongationDeg < 30) {
                return "No observing window: Uranus is too close to the Sun (" +
                       degreesText(n.sunElongationDeg, "%.0f") + " deg away) and is above " +
                       minimum + " only while the Sun is above " + sunLevel;
            }
            return "No observing window: Uranus is above " + minimum +
                   " only while the Sun is above " + sunLevel;
    }
    return "";
}

void writeTonightTable(std::ostream& out, const ReferenceData& data, const TonightReport& r) {
    char line[200];
    // Local times carry their zone one by one in this table, so the heading names a scale for UT
    // alone.
    std::snprintf(line, sizeof line, "Uranus from %.4f %c, %.4f %c, %.0f m: the night of %s%s\n\n",
                  std::fabs(r.site.latitudeDeg), r.site.latitudeDeg < 0 ? 'S' : 'N',
                  std::fabs(r.site.longitudeDeg), r.site.longitudeDeg < 0 ? 'W' : 'E',
                  r.site.heightM, r.date.c_str(), r.local ? "" : " (times UT)");
    out << line;
    out << dipHeading(r) << (r.horizonDipDeg > 0 ? "\n" : "");
    // The events in the order they happen, then those that do not happen tonight.
    std::vector<EventLine> events = eventLines(r);
    // Events without an instant compare as equal to each other and later than those with one,
    // which keeps the ordering consistent as sorting requires; the stable sort leaves them in the
    // order of eventLines.
    std::stable_sort(events.begin(), events.end(), [](const EventLine& a, const EventLine& b) {
        if (a.when && b.when)
            return *a.when < *b.when;
        return a.when.has_value() && !b.when.has_value();
    });
    for (const EventLine& e : events) {
        std::string text = e.when ? whenText(*e.when, r.local, false) : "- (" + e.missing + ")";
        // At transit the useful figure is how high Uranus stands. The Sun's events get neither
        // figure, and the place may be read for the others because it is set whenever the instant
        // is.
        if (e.event == "uranus_transit") {
            text += "  altitude " + degreesText(r.night.uranusTransitAltitudeDeg) + " deg";
        } else if (e.when && e.body != "Sun") {
            // Where to look for it on the horizon.
            text += "  azimuth " + degreesText(e.place->azimuthDeg, "%.0f") + " deg";
        }
        std::snprintf(line, sizeof line, "%-28s %s\n", e.label.c_str(), text.c_str());
        out << line;
    }
    out << '\n';
    // The Moon's text can hold a line break and a second line, and both must fit in the 200
    // characters of line, as snprintf cuts off the rest.
    std::snprintf(line, sizeof line, "%-28s %s\n", "Moon", moonSentence(r).c_str());
    out << line;
    out << '\n';
    if (r.night.windows.empty()) {
        out << noWindowSentence(r) << ".\n";
    } else {
        for (const TimeSpan& w : r.night.windows) {
            std::snprintf(line, sizeof line, "%-28s %s to %s (%s)\n", "Observing window",
                          whenText(w.from, r.local, false).c_str(),
                          whenText(w.to, r.local, false).c_str(),
                          durationText(w.to - w.from).c_str());
            out << line;
        }
        // The empty label sets the conditions under the times of the windows, which they hold for
        // alike.
        std::snprintf(line, sizeof line, "%-28s Sun below %.0f deg, Uranus above %g deg\n\n", "",
                      r.twilightAltitudeDeg, r.minAltitudeDeg);
        out << line;
        std::snprintf(line, sizeof line,
                      "Best seen in the window: within %.1f\" of the farthest, Uranus highest\n",
                      bestMarginArcsec);
        out << line;
        // With a telescope, whether it shows the satellite ("Seen") after Uranus's altitude.
        const bool seen = r.bestVisibility.has_value();
        std::snprintf(line, sizeof line, "%-9s  %-22s %7s %6s %6s %6s  %s%-9s %s\n", "Satellite",
                      r.local ? "Time" : "UT", "Sep(\")", "PA", "Mag", "Alt", seen ? "Seen  " : "",
                      "Farthest", r.local ? "Time" : "UT");
        out << line;
        std::string notShown;
        for (int i = 0; i < satelliteCount; ++i) {
            // A satellite the telescope does not show gets no row; its name goes to the closing
            // sentence instead. Without a telescope nothing is left out.
            if (r.bestVisibility && (*r.bestVisibility)[i] == Visibility::notVisible) {
                notShown += (notShown.empty() ? "" : ", ") + trimmedName(data.satellites[i].name);
                continue;
            }
            // Each row tells of two instants: position, magnitude and Uranus's altitude belong to
            // the best one, and the last two columns to the farthest.
            const SatelliteMoment& b = r.best[i].at;
            const SatelliteMoment& m = r.farthest[i];
            char farthest[16];
            // Number and inch mark are joined first and padded afterwards, so the mark stands
            // right after the digits and the column still keeps its width.
            std::snprintf(farthest, sizeof farthest, "%.1f\"", separationArcsec(m.place));
            const std::string verdict =
                seen ? std::string(visibilityWord((*r.bestVisibility)[i])) + "  " : "";
            std::snprintf(line, sizeof line, "%-9s  %-22s %7.1f %6.1f %6.2f %6.1f  %s%-9s %s\n",
                          trimmedName(data.satellites[i].name).c_str(),
                          whenText(b.julianDay, r.local, false).c_str(), separationArcsec(b.place),
                          positionAngleDeg(b.place), b.place.magnitude, r.bestUranus[i].altitudeDeg,
                          verdict.c_str(), farthest, whenText(m.julianDay, r.local, false).c_str());
            out << line;
        }
        // The word "five" is fixed text and must follow satelliteCount if that changes.
        if (r.bestVisibility)
            out << (notShown.empty() ? "This telescope shows all five satellites tonight"
                                     : "Not with this telescope: " + notShown)
                << " (" << r.telescopeName << ", at their best instants).\n";
    }
    // Printed with or without a window tonight, since the elongations cover the days around the
    // night as well.
    out << "\nGreatest elongations from " << whenText(r.elongationSpan.from, r.local, false)
        << " to " << whenText(r.elongationSpan.to, r.local, false) << "\n";
    std::snprintf(line, sizeof line, "%-9s  %-4s  %-22s %7s %6s  %s\n", "Satellite", "Side",
                  r.local ? "Time" : "UT", "Sep(\")", "PA", "Sky");
    out << line;
    const Elongations& found = r.elongations;
    // Going through the satellites outside and the maxima inside groups the rows by satellite,
    // whatever order the maxima come in. The index k also picks the sky's state from
    // elongationSky, so neither list may be sorted or filtered alone.
    for (int satellite = 0; satellite < satelliteCount; ++satellite) {
        for (std::size_t k = 0; k < found.maxima.size(); ++k) {
            const Elongation& e = found.maxima[k];
            if (e.satellite != satellite)
                continue;
            const double pa = positionAngleDeg(e.at.place);
            std::snprintf(line, sizeof line, "%-9s  %-4s  %-22s %7.1f %6.1f  %s\n",
                          trimmedName(data.satellites[e.satellite].name).c_str(),
                          sideOfPositionAngle(pa), whenText(e.at.julianDay, r.local, false).c_str(),
                          separationArcsec(e.at.place), pa, skyText(r.elongationSky[k], false));
            out << line;
        }
        // A satellite seen nearly face on keeps much the same separation, so it gets the range
        // from least to greatest instead of single instants.
        for (const FaceOn& f : found.faceOn) {
            if (f.satellite != satellite)
                continue;
            std::snprintf(line, sizeof line,
                          "%-9s  seen nearly face on: %.1f\" to %.1f\" all night\n",
                          trimmedName(data.satellites[f.satellite].name).c_str(), f.leastArcsec,
                          f.greatestArcsec);
            out << line;
        }
    }
    out << "Sep: separation from the planet's centre; PA: position angle, degrees from north "
           "through east;\nAlt: Uranus's altitude, degrees. Altitudes are without refraction.\n";
}

void writeTonightCsv(std::ostream& out, const ReferenceData& data, const TonightReport& r) {
    out << "event,body,jd,time,altitude_deg,azimuth_deg,sep_arcsec,pa_deg,magnitude,note,side,sky,"
           "lit_fraction,from_uranus_deg,up_fraction\n";
    // The columns after the note: an elongation's side and sky, the Moon's figures.
    struct Extra {
        std::string side;
        std::string sky;
        std::optional<double> lit;
        std::optional<double> fromUranus;
        std::optional<double> up;
    };
    // A missing value becomes an empty field, which stays distinct from a real 0.
    const auto optionalText = [](const std::optional<double>& value) {
        return value ? exactText(*value) : std::string();
    };
    // Writes one record of 15 fields. Each part that is absent still writes its inner commas, one
    // for the instant, one for the place and two for the satellite, so a row has 14 separators
    // whatever it holds. For a satellite's row the place is that of Uranus at the instant.
    const auto row = [&](const std::string& event, const std::string& body,
                         std::optional<double> when, std::optional<HorizontalPlace> place,
                         const SatelliteOnSky* satellite, const std::string& note,
                         const Extra& extra = {}) {
        out << event << ',' << body << ',';
        if (when) {
            out << exactText(*when) << ',' << whenText(*when, r.local, true);
        } else {
            out << ',';
        }
        out << ',';
        if (place) {
            out << exactText(place->altitudeDeg) << ',' << exactText(place->azimuthDeg);
        } else {
            out << ',';
        }
        out << ',';
        if (satellite != nullptr) {
            out << exactText(separationArcsec(*satellite)) << ','
                << exactText(positionAngleDeg(*satellite)) << ','
                << exactText(satellite->magnitude);
        } else {
            out << ",,";
        }
        out << ',' << csvQuoted(note) << ',' << extra.side << ',' << extra.sky << ','
            << optionalText(extra.lit) << ',' << optionalText(extra.fromUranus) << ','
            << optionalText(extra.up) << '\n';
    };
    // Events keep the fixed order of eventLines here, unlike in the table, and one that does not
    // happen still has its row, with the reason as its note.
    for (const EventLine& e : eventLines(r)) {
        row(e.event, e.body, e.when, e.place, nullptr, e.when ? "" : e.missing);
    }
    const MoonNight& m = r.moon;
    Extra moon;
    moon.lit = m.illuminatedFraction;
    moon.fromUranus = m.fromUranusDeg;
    if (m.windowsDays > 0) {
        moon.up = m.upInWindowsDays / m.windowsDays;
    }
    row("moon", "Moon", m.middle, m.place, nullptr, "", moon);
    if (r.night.windows.empty()) {
        row("no_window", "", std::nullopt, std::nullopt, nullptr, noWindowSentence(r));
    }
    // A night with two windows gives four rows, start and end in turn, so each end belongs to the
    // start just before it.
    for (const TimeSpan& w : r.night.windows) {
        row("window_start", "", w.from, std::nullopt, nullptr, "");
        row("window_end", "", w.to, std::nullopt, nullptr, "");
    }
    if (!r.night.windows.empty()) {
        // Farthest rows are written for the satellites whether the telescope shows them or not;
        // its verdict affects just the rows of the best instants below.
        for (int i = 0; i < satelliteCount; ++i) {
            row("farthest", trimmedName(data.satellites[i].name), r.farthest[i].julianDay,
                r.farthestUranus[i], &r.farthest[i].place, "");
        }
        for (int i = 0; i < satelliteCount; ++i) {
            if (r.bestVisibility && (*r.bestVisibility)[i] == Visibility::notVisible) {
                row("not_visible", trimmedName(data.satellites[i].name), std::nullopt, std::nullopt,
                    nullptr, "not with " + r.telescopeName);
                continue;
            }
            // With a telescope the note holds its verdict on the satellite, and without one it
            // stays empty.
            row("best", trimmedName(data.satellites[i].name), r.best[i].at.julianDay,
                r.bestUranus[i], &r.best[i].at.place,
                r.bestVisibility ? std::string(visibilityWord((*r.bestVisibility)[i])) : "");
        }
    }
    const Elongations& found = r.elongations;
    // The index k ties three lists together: the elongation, the sky's state and Uranus's place at
    // that instant. Rows come in the order found, not grouped by satellite as in the table.
    for (std::size_t k = 0; k < found.maxima.size(); ++k) {
        const Elongation& e = found.maxima[k];
        Extra extra;
        extra.side = sideOfPositionAngle(positionAngleDeg(e.at.place));
        extra.sky = skyText(r.elongationSky[k], true);
        row("elongation", trimmedName(data.satellites[e.satellite].name), e.at.julianDay,
            r.elongationUranus[k], &e.at.place, "", extra);
    }
    for (const FaceOn& f : found.faceOn) {
        char note[80];
        // The unit is spelled "arcsec" where the table has an inch mark, because the note is put
        // between double quotes and such a mark would end the field early.
        std::snprintf(note, sizeof note, "seen nearly face on: %.1f to %.1f arcsec all night",
                      f.leastArcsec, f.greatestArcsec);
        row("face_on", trimmedName(data.satellites[f.satellite].name), std::nullopt, std::nullopt,
            nullptr, note);
    }
}

}  // namespace uf
