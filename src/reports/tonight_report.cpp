#include "reports/tonight_report.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "numbers/decimal_conversion.h"
#include "platform/time_zone.h"
#include "time/julian_day.h"
#include "time/ut_date_text.h"

namespace uf {
namespace {

// The text strftime makes of parts with format, however long (a zone's abbreviation can be).
std::string formattedTime(const char* format, const std::tm& parts) {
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
// returns the instant as a text: "YYYY-MM-DD HH:MM" for the table (with the zone's abbreviation
// when local, "UTC" when TZ names no zone the system has), "YYYY-MM-DDTHH:MM:SSZ" or
// "...+HH:MM" (with ":SS" for an offset of seconds, a historic zone's mean time) for CSV.
std::string whenText(double julianDay, bool local, bool csv) {
    if (!local) {
        std::string text = dateTimeText(julianDay, csv);
        if (csv) {
            // Where the date ends, for a year of any width.
            text[text.find(' ')] = 'T';
            text += 'Z';
        }
        return text;
    }
    const double days = julianDay - unixEpochJulianDay;
    const std::time_t when = csv ? static_cast<std::time_t>(std::llround(days * secondsPerDay))
                                 : static_cast<std::time_t>(std::llround(days * 1440)) * 60;
    std::tm parts{};
    if (localtime_r(&when, &parts) == nullptr) {
        return dateTimeText(julianDay, csv) + " UT";
    }
    if (csv) {
        const long offset = std::labs(parts.tm_gmtoff);  // seconds
        char zone[48];
        std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", parts.tm_gmtoff < 0 ? '-' : '+',
                      offset / 3600, offset / 60 % 60);
        std::string text = formattedTime("%Y-%m-%dT%H:%M:%S", parts) + zone;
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
    const double level = twilight ? r.twilightAltitudeDeg
                                  : risingAltitudeDeg(SkyBody::sun, r.site, r.night.sunMidnight);
    const std::string levelText = degreesText(level, "%.0f") + " deg";
    if (r.night.sunMidnightAltitudeDeg >= level) {
        return twilight ? "the Sun stays above " + levelText : "midnight Sun";
    }
    return twilight ? "the Sun stays below " + levelText : "polar night";
}

std::string missingUranusEvent(const TonightReport& r) {
    const double level = risingAltitudeDeg(SkyBody::uranus, r.site, r.night.uranusTransit);
    return r.night.uranusTransitAltitudeDeg < level ? "it does not rise at this site"
                                                    : "it does not set at this site";
}

// One event of the night: its name, its instant or why it does not happen.
struct EventLine {
    std::string event;  // CSV name
    std::string label;  // table label
    std::string body;
    std::optional<double> when;
    std::string missing;
};

std::vector<EventLine> eventLines(const TonightReport& r) {
    const Night& n = r.night;
    const std::string twilight(1, static_cast<char>(std::toupper(r.twilightName[0])));
    const std::string name = twilight + r.twilightName.substr(1) + " twilight";
    return {
        {"sunset", "Sun sets", "Sun", n.sunset, missingSunEvent(r, false)},
        {"twilight_end", name + " ends", "Sun", n.twilightEnd, missingSunEvent(r, true)},
        {"twilight_start", name + " begins", "Sun", n.twilightStart, missingSunEvent(r, true)},
        {"sunrise", "Sun rises", "Sun", n.sunrise, missingSunEvent(r, false)},
        {"uranus_rise", "Uranus rises", "Uranus", n.uranusRise, missingUranusEvent(r)},
        {"uranus_transit", "Uranus transits", "Uranus", n.uranusTransit, ""},
        {"uranus_set", "Uranus sets", "Uranus", n.uranusSet, missingUranusEvent(r)},
    };
}

std::string csvQuoted(const std::string& text) {
    return text.empty() ? text : "\"" + text + "\"";
}

}  // namespace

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
            return "No observing window: Uranus does not climb above " + minimum +
                   " at this site (at most " + degreesText(n.uranusTransitAltitudeDeg) +
                   " deg, at transit)";
        case NoWindow::uranusInDaylight:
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
    SiteSky sky(r.site);  // the places of the night's instants, from one track
    char line[200];
    std::snprintf(line, sizeof line, "Uranus from %.4f %c, %.4f %c, %.0f m: the night of %s%s\n\n",
                  std::fabs(r.site.latitudeDeg), r.site.latitudeDeg < 0 ? 'S' : 'N',
                  std::fabs(r.site.longitudeDeg), r.site.longitudeDeg < 0 ? 'W' : 'E',
                  r.site.heightM, r.date.c_str(), r.local ? "" : " (times UT)");
    out << line;
    for (const EventLine& e : eventLines(r)) {
        std::string text = e.when ? whenText(*e.when, r.local, false) : "- (" + e.missing + ")";
        if (e.event == "uranus_transit") {
            text += "  altitude " + degreesText(r.night.uranusTransitAltitudeDeg) + " deg";
        } else if (e.when && e.body == "Uranus") {
            // Where to look for it on the horizon.
            text += "  azimuth " +
                    degreesText(sky.place(SkyBody::uranus, *e.when).azimuthDeg, "%.0f") + " deg";
        }
        std::snprintf(line, sizeof line, "%-28s %s\n", e.label.c_str(), text.c_str());
        out << line;
        if (e.event == "sunrise") {
            out << '\n';
        }
    }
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
        std::snprintf(line, sizeof line, "%-28s Sun below %.0f deg, Uranus above %g deg\n\n", "",
                      r.twilightAltitudeDeg, r.minAltitudeDeg);
        out << line;
        out << "Farthest from the planet in the window\n";
        std::snprintf(line, sizeof line, "%-9s  %-22s %7s %6s %6s %8s\n", "Satellite",
                      r.local ? "Time" : "UT", "Sep(\")", "PA", "Mag", "Alt");
        out << line;
        for (int i = 0; i < moonCount; ++i) {
            const SatelliteMoment& m = r.farthest[i];
            std::snprintf(line, sizeof line, "%-9s  %-22s %7.1f %6.1f %6.2f %8.1f\n",
                          trimmedName(data.moons[i].name).c_str(),
                          whenText(m.julianDay, r.local, false).c_str(), separationArcsec(m.place),
                          positionAngleDeg(m.place), m.place.magnitude,
                          r.farthestUranus[i].altitudeDeg);
            out << line;
        }
    }
    out << "\nGreatest elongations from " << whenText(r.elongationSpan.from, r.local, false)
        << " to " << whenText(r.elongationSpan.to, r.local, false) << "\n";
    std::snprintf(line, sizeof line, "%-9s  %-4s  %-22s %7s %6s\n", "Satellite", "Side",
                  r.local ? "Time" : "UT", "Sep(\")", "PA");
    out << line;
    for (const Elongation& e : r.elongations) {
        std::snprintf(line, sizeof line, "%-9s  %-4s  %-22s %7.1f %6.1f\n",
                      trimmedName(data.moons[e.moon].name).c_str(), e.east ? "east" : "west",
                      whenText(e.at.julianDay, r.local, false).c_str(),
                      separationArcsec(e.at.place), positionAngleDeg(e.at.place));
        out << line;
    }
    out << "Sep: separation from the planet's centre; PA: position angle, degrees from north "
           "through east;\nAlt: Uranus's altitude, degrees. Altitudes are without refraction.\n";
}

void writeTonightCsv(std::ostream& out, const ReferenceData& data, const TonightReport& r) {
    SiteSky sky(r.site);  // the places of the week's instants, from one track
    out << "event,body,jd,time,altitude_deg,azimuth_deg,sep_arcsec,pa_deg,magnitude,note\n";
    const auto row = [&](const std::string& event, const std::string& body,
                         std::optional<double> when, std::optional<HorizontalPlace> place,
                         const SatelliteOnSky* satellite, const std::string& note) {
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
        out << ',' << csvQuoted(note) << '\n';
    };
    for (const EventLine& e : eventLines(r)) {
        std::optional<HorizontalPlace> place;
        if (e.when) {
            place = sky.place(e.body == "Sun" ? SkyBody::sun : SkyBody::uranus, *e.when);
        }
        row(e.event, e.body, e.when, place, nullptr, e.when ? "" : e.missing);
    }
    if (r.night.windows.empty()) {
        row("no_window", "", std::nullopt, std::nullopt, nullptr, noWindowSentence(r));
    }
    for (const TimeSpan& w : r.night.windows) {
        row("window_start", "", w.from, std::nullopt, nullptr, "");
        row("window_end", "", w.to, std::nullopt, nullptr, "");
    }
    if (!r.night.windows.empty()) {
        for (int i = 0; i < moonCount; ++i) {
            row("farthest", trimmedName(data.moons[i].name), r.farthest[i].julianDay,
                r.farthestUranus[i], &r.farthest[i].place, "");
        }
    }
    for (const Elongation& e : r.elongations) {
        row(e.east ? "elongation_east" : "elongation_west", trimmedName(data.moons[e.moon].name),
            e.at.julianDay, sky.place(SkyBody::uranus, e.at.julianDay), &e.at.place, "");
    }
}

}  // namespace uf
