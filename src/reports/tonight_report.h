#pragma once
// What `uranus-finder tonight` prints: the night at the site, the observing windows and the
// satellites, as a table for people or as CSV.
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "data/reference_data.h"
#include "sky/night.h"
#include "sky/satellite_watch.h"

namespace uf {

struct TonightReport {
    Site site;
    std::string date;          // YYYY-MM-DD, the evening the night begins
    std::string twilightName;  // civil, nautical or astronomical
    double twilightAltitudeDeg = -12;
    double minAltitudeDeg = 20;
    bool local = false;  // times in the system's time zone (TZ) instead of UT
    Night night;
    // Filled when the night has a window: each satellite's farthest instant in it, and Uranus's
    // place above the horizon at that instant.
    std::array<SatelliteMoment, moonCount> farthest{};
    std::array<HorizontalPlace, moonCount> farthestUranus{};
    TimeSpan elongationSpan;  // the night and three days either side
    std::vector<Elongation> elongations;
};

// Writes the report as a table for people.
void writeTonightTable(std::ostream& out, const ReferenceData& data, const TonightReport& report);

// Writes the report as CSV: one row per event (see the header line it writes first).
void writeTonightCsv(std::ostream& out, const ReferenceData& data, const TonightReport& report);

// The sentence that says why the night has no window, without a final full stop.
std::string noWindowSentence(const TonightReport& report);

}  // namespace uf
