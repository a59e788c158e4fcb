#pragma once
// What `uranus-finder tonight` prints: the night at the site, the observing windows and the
// satellites, as a table for people or as CSV. The command computes the report; the writers
// only format it.
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/reference_data.h"
#include "optics/visibility.h"
#include "sky/night.h"
#include "sky/night_moon.h"
#include "sky/satellite_watch.h"

namespace uf {

// One night of a list of nights: its window, the Moon, and each satellite's farthest instant in
// the window (when it has one).
struct NightLine {
    std::string date;  // YYYY-MM-DD, the evening the night begins
    Night night;
    MoonNight moon;
    std::array<SatelliteMoment, satelliteCount> farthest{};
};

// The events of the night, in the order the report lists them.
enum class NightEventKind {
    sunset,
    twilightEnd,
    twilightStart,
    sunrise,
    uranusRise,
    uranusTransit,
    uranusSet,
    moonRise,
    moonSet
};
inline constexpr int nightEventCount = 9;

// An event of the night: its instant (none when it does not happen tonight) and where its body
// (the Sun, Uranus or the Moon) then stands above the site's horizon.
struct NightEvent {
    std::optional<double> julianDay;
    std::optional<HorizontalPlace> place;  // with the instant
};

struct TonightReport {
    Site site;
    std::string date;          // YYYY-MM-DD, the evening the night begins
    std::string twilightName;  // civil, nautical or astronomical
    double twilightAltitudeDeg = -12;
    double minAltitudeDeg = 20;
    bool local = false;        // times in the system's time zone (TZ) instead of UT
    double horizonDipDeg = 0;  // how far the horizon lies below the level (0: sea-level horizon)
    Night night;
    MoonNight moon;
    std::array<NightEvent, nightEventCount> events{};  // indexed by NightEventKind
    // The airless altitudes at which the Sun's and Uranus's centres rise and set (refraction,
    // the dip, the Sun's semi-diameter) at the Sun's lower transit and Uranus's transit: which
    // of them stay above the horizon tonight, and which below.
    double sunRisingAltitudeDeg = 0;
    double uranusRisingAltitudeDeg = 0;
    // Filled when the night has a window: each satellite's farthest instant in it, its best
    // instant, and Uranus's place above the horizon at each.
    std::array<SatelliteMoment, satelliteCount> farthest{};
    std::array<HorizontalPlace, satelliteCount> farthestUranus{};
    std::array<BestMoment, satelliteCount> best{};
    std::array<HorizontalPlace, satelliteCount> bestUranus{};
    // With a telescope (tonight --telescope): whether it shows each satellite at its best instant;
    // only those it shows are listed with their best times.
    std::optional<std::array<Visibility, satelliteCount>> bestVisibility;
    std::string telescopeName;
    TimeSpan elongationSpan;  // the night and three days either side
    Elongations elongations;
    std::vector<SkyState> elongationSky;            // the sky at each of elongations.maxima
    std::vector<HorizontalPlace> elongationUranus;  // Uranus's place at each of them
    // For a list of nights (--nights) instead of the night's report: one a night from `date`.
    std::vector<NightLine> nights;
};

// Writes the report as a table for people.
void writeTonightTable(std::ostream& out, const ReferenceData& data, const TonightReport& report);

// Writes the report as CSV: one row per event (see the header line it writes first).
void writeTonightCsv(std::ostream& out, const ReferenceData& data, const TonightReport& report);

// Writes the list of nights as a table for people: one line a night.
void writeNightsTable(std::ostream& out, const ReferenceData& data, const TonightReport& report);

// Writes the list of nights as CSV: one row a night (see the header line it writes first).
void writeNightsCsv(std::ostream& out, const ReferenceData& data, const TonightReport& report);

// The sentence that says why the night has no window, without a final full stop.
std::string noWindowSentence(const TonightReport& report);

}  // namespace uf
