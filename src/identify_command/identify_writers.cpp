/*
 * Prints a finished identify record in one of four forms. Each writer walks the record's sources
 * in their stored order and works on its own, so no call depends on an earlier one. The forms
 * differ in how they show a value that is not finite: the table and the CSV leave it empty and the
 * JSON writes null. The MPC writer skips a source without a finite place and leaves the column
 * layout to mpcRecord.
 */
#include "identify_command/identify_writers.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "detection/detection.h"
#include "identify_command/mpc_record.h"
#include "numbers/row_text.h"

namespace uf {
namespace {

// The table's fixed decimals, empty where unknown.
std::string fixed(double value, int decimals) {
    // Infinities count as unknown too, so neither "nan" nor "inf" reaches the table.
    if (!std::isfinite(value))
        return "";
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// JSON has no literal for NaN or infinity; the key stays in the object with null as its value.
nlohmann::json numberOrNull(double value) {
    if (!std::isfinite(value))
        return nullptr;
    return value;
}

// A number of a CSV row, nothing where unknown.
void csvNumber(TextRow& row, double value) {
    // The separators are the caller's: an unknown value still gets its comma, which keeps later
    // values in their columns.
    if (std::isfinite(value))
        row.number(value);
}

}  // namespace

std::string sourceFlagText(unsigned flags) {
    std::string text;
    // The words follow the order of the calls below, not the bit values: a source both hot and at
    // the edge gives "hot|edge".
    auto add = [&](unsigned bit, const char* word) {
        if ((flags & bit) == 0)
            return;
        if (!text.empty())
            text += '|';
        text += word;
    };
    add(sourceHotPixel, "hot");
    add(sourceBlend, "blend");
    add(sourceInGlare, "glare");
    add(sourceAtEdge, "edge");
    return text;
}

void writeIdentifyTable(std::ostream& out, const IdentifyRecord& record) {
    out << (record.identified ? "Identified: " : "Not identified: ") << record.reason << "\n";
    for (const std::string& warning : record.warnings)
        out << "Warning: " << warning << "\n";
    out << "Instant JD " << fixed(record.julianDay, 6) << " UT; planet at pixel ("
        << fixed(record.planetX, 2) << ", " << fixed(record.planetY, 2) << ")";
    // Scale and orientation are printed only when the record has a map; without one the line ends
    // after the planet's pixel.
    if (record.map)
        out << "; " << fixed(record.scale, 4) << "\"/px, up at PA " << fixed(record.rotationDeg, 2)
            << " deg" << (record.mirrored ? ", mirrored" : "");
    out << "\n";
    // With every cell inside its width and all four flag words, a line takes 125 characters;
    // snprintf cuts a longer one at the buffer's end.
    char line[240];
    // The widths here must match those of the row format below, or the headings drift from their
    // columns.
    std::snprintf(line, sizeof line, "%9s %9s %9s %9s %11s %11s %-8s %7s %7s %7s %6s %s\n", "x",
                  "y", "east\"", "north\"", "RA deg", "Dec deg", "name", "dE\"", "dN\"", "SNR",
                  "mag", "flags");
    out << line;
    for (const IdentifiedSource& s : record.sources) {
        // The strings made by fixed and sourceFlagText live until this whole call ends, so their
        // c_str pointers stay valid while snprintf reads them. An unknown number becomes a blank
        // cell of full width, an empty name a dash.
        std::snprintf(line, sizeof line, "%9s %9s %9s %9s %11s %11s %-8s %7s %7s %7s %6s %s\n",
                      fixed(s.x, 2).c_str(), fixed(s.y, 2).c_str(), fixed(s.offset.east, 2).c_str(),
                      fixed(s.offset.north, 2).c_str(), fixed(s.raDeg, 5).c_str(),
                      fixed(s.decDeg, 5).c_str(), s.name.empty() ? "-" : s.name.c_str(),
                      fixed(s.residual.east, 2).c_str(), fixed(s.residual.north, 2).c_str(),
                      fixed(s.snr, 1).c_str(), fixed(s.mag, 1).c_str(),
                      sourceFlagText(s.flags).c_str());
        out << line;
    }
}

void writeIdentifyCsv(std::ostream& out, const IdentifyRecord& record) {
    // These twenty names must keep the order in which the loop below writes its values: six, the
    // name, four, the flags, then eight.
    out << "x,y,east_arcsec,north_arcsec,ra_deg,dec_deg,name,residual_east_arcsec,"
           "residual_north_arcsec,snr,mag,flags,planet_x_arcsec,planet_y_arcsec,"
           "planet_residual_x_arcsec,planet_residual_y_arcsec,oberon_x_arcsec,oberon_y_arcsec,"
           "oberon_residual_x_arcsec,oberon_residual_y_arcsec\n";
    TextRow row;
    for (const IdentifiedSource& s : record.sources) {
        // One row buffer serves all sources, so it is emptied before each.
        row.clear();
        // Here the comma follows each value, so the name comes next without one; from there on
        // each comma goes before its value.
        for (const double value : {s.x, s.y, s.offset.east, s.offset.north, s.raDeg, s.decDeg}) {
            csvNumber(row, value);
            row.text(',');
        }
        row.text(s.name);
        for (const double value : {s.residual.east, s.residual.north, s.snr, s.mag}) {
            row.text(',');
            csvNumber(row, value);
        }
        row.text(',');
        row.text(sourceFlagText(s.flags));
        for (const double value :
             {s.fromPlanet.east, s.fromPlanet.north, s.fromPlanetResidual.east,
              s.fromPlanetResidual.north, s.fromOberon.east, s.fromOberon.north,
              s.fromOberonResidual.east, s.fromOberonResidual.north}) {
            row.text(',');
            csvNumber(row, value);
        }
        row.text('\n');
        out << row.view();
    }
}

void writeIdentifyJson(std::ostream& out, const IdentifyRecord& record) {
    nlohmann::json result;
    result["identified"] = record.identified;
    result["reason"] = record.reason;
    result["warnings"] = record.warnings;
    result["instant_jd_ut"] = record.julianDay;
    // Pairs that each start with a string make nlohmann build an object, not an array. The
    // library's default object sorts its keys, so the output does not follow the order of these
    // assignments.
    result["planet"] = {{"x", numberOrNull(record.planetX)}, {"y", numberOrNull(record.planetY)}};
    result["scale_arcsec_per_px"] = numberOrNull(record.scale);
    result["rotation_deg"] = numberOrNull(record.rotationDeg);
    // A plain bool that is false by default, so false can also stand beside a null rotation_deg.
    result["mirrored"] = record.mirrored;
    // Set before the loop so that a record without sources gives an empty array, not a missing
    // key.
    result["sources"] = nlohmann::json::array();
    for (const IdentifiedSource& s : record.sources) {
        nlohmann::json j;
        j["x"] = numberOrNull(s.x);
        j["y"] = numberOrNull(s.y);
        // Both branches are made json values because the conditional operator needs one common
        // type.
        j["name"] = s.name.empty() ? nlohmann::json(nullptr) : nlohmann::json(s.name);
        j["east_arcsec"] = numberOrNull(s.offset.east);
        j["north_arcsec"] = numberOrNull(s.offset.north);
        j["ra_deg"] = numberOrNull(s.raDeg);
        j["dec_deg"] = numberOrNull(s.decDeg);
        j["residual_east_arcsec"] = numberOrNull(s.residual.east);
        j["residual_north_arcsec"] = numberOrNull(s.residual.north);
        j["planet_x_arcsec"] = numberOrNull(s.fromPlanet.east);
        j["planet_y_arcsec"] = numberOrNull(s.fromPlanet.north);
        j["planet_residual_x_arcsec"] = numberOrNull(s.fromPlanetResidual.east);
        j["planet_residual_y_arcsec"] = numberOrNull(s.fromPlanetResidual.north);
        j["oberon_x_arcsec"] = numberOrNull(s.fromOberon.east);
        j["oberon_y_arcsec"] = numberOrNull(s.fromOberon.north);
        j["oberon_residual_x_arcsec"] = numberOrNull(s.fromOberonResidual.east);
        j["oberon_residual_y_arcsec"] = numberOrNull(s.fromOberonResidual.north);
        j["snr"] = numberOrNull(s.snr);
        j["mag"] = numberOrNull(s.mag);
        j["flags"] = sourceFlagText(s.flags);
        result["sources"].push_back(j);
    }
    // Without an indent argument dump writes everything on one line, and line breaks inside
    // strings are escaped.
    out << result.dump() << "\n";
}

void writeMpcRecords(std::ostream& out, const IdentifyRecord& record,
                     const std::string& observatory) {
    for (const IdentifiedSource& s : record.sources) {
        // Stars and unnamed sources keep satellite at -1 and are passed over; if none qualifies,
        // nothing is written.
        if (s.satellite < 0 || !std::isfinite(s.raDeg) || !std::isfinite(s.decDeg))
            continue;
        MpcObservation o;
        o.satellite = s.satellite;
        o.julianDayUtc = record.julianDay;
        o.raDeg = s.raDeg;
        o.decDeg = s.decDeg;
        // May be NaN; mpcRecord then leaves the magnitude columns blank.
        o.magnitude = s.mag;
        o.observatory = observatory;
        out << mpcRecord(o) << "\n";
    }
}

}  // namespace uf
