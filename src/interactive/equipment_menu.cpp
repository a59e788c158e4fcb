/*
 * Lets the observer pick an eyepiece and telescope from a side panel menu and rescales the chart
 * to the resulting field. The menu works on a copy of the equipment in use, which reaches the
 * state only when an eyepiece is taken, so Escape drops a telescope changed on the way. The row
 * list is built once, and its order gives both the key letters and the index by which a key finds
 * its eyepiece.
 */
#include "interactive/equipment_menu.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "chart/eyepiece.h"
#include "chart/markers.h"
#include "chart/redraw.h"
#include "console/key_codes.h"
#include "interactive/equipment_view.h"
#include "numbers/ascii.h"
#include "numbers/decimal_conversion.h"

namespace uf {
namespace {

constexpr std::int16_t menuRow = 7;
constexpr int eyepieceRows = 19;      // rows 10 to 28; the telescope row 29
constexpr std::size_t rowWidth = 18;  // after "<A> "
const std::string focalLengthPrompt = "Focal length in mm ";

// The menu's eyepieces: the observer's, each with the Barlow in use, then the built-in ones
// (with no Barlow: their names say theirs), 19 at most.
struct MenuRow {
    Eyepiece eyepiece;
    bool own = false;
};

std::vector<MenuRow> menuRows(const AppState& state, const ReferenceData& data) {
    std::vector<MenuRow> rows;
    for (const Eyepiece& e : state.equipmentTables.eyepieces) {
        if (rows.size() < eyepieceRows)
            rows.push_back({e, true});
    }
    for (int k = 0; k < data.lastEyepiece && rows.size() < eyepieceRows; ++k) {
        const EyepieceRecord& r = data.eyepieces[k];
        rows.push_back({Eyepiece{r.name, r.focalLength, r.apparentField, std::nullopt}, false});
    }
    return rows;
}

std::string rowName(const MenuRow& row, const EquipmentChoice& e) {
    std::string name = row.eyepiece.name;
    if (row.own && e.barlow) {
        name.append(" + ");
        name.append(e.barlow->name);
    }
    // Name and Barlow are cut together at 18 characters, so a long eyepiece name pushes the
    // Barlow's off the row.
    name.resize(std::min(name.size(), rowWidth));
    return name;
}

std::string telescopeRow(const Telescope& t) {
    std::string mm = " ";
    mm.append(shortestText(std::round(t.focalLengthMm)));
    mm.append("mm");
    std::string row = t.name.empty() ? "Telescope" : t.name;
    // The focal length is kept whole and the name gives way: " 1200mm" takes 7 of the 18
    // characters and leaves 11. The comparison keeps the unsigned subtraction from wrapping when
    // the number alone fills the row.
    row.resize(std::min(row.size(), rowWidth > mm.size() ? rowWidth - mm.size() : 0));
    row.append(mm);
    return row;
}

// "<A> " and the text, padded to the side panel's 22 columns.
std::string menuLine(std::size_t k, const std::string& text) {
    std::string line = "<";
    // With the full 19 eyepieces the letters run from A to S and the telescope gets T; with fewer
    // it takes the next free letter.
    line.push_back(static_cast<char>('A' + k));
    line.append("> ");
    line.append(text);
    line.resize(22, ' ');
    return line;
}

void writeMenu(Console& console, const std::vector<MenuRow>& rows, const EquipmentChoice& e) {
    console.locate(menuRow, 1);
    console.writeText("Press key in < > to", true);
    console.writeText("select eyepiece. Press", true);
    console.writeText("<ESC> to skip.", true);
    for (std::size_t k = 0; k < rows.size(); ++k)
        console.writeText(menuLine(k, rowName(rows[k], e)), true);
    console.writeText(menuLine(rows.size(), telescopeRow(*e.telescope)), true);
}

}  // namespace

bool ownEyepieceMenu(const AppState& state) {
    // A Barlow or eyepiece from the equipment in use does not count here, only a chosen telescope
    // or entries in the tables.
    return !state.equipmentTables.eyepieces.empty() || !state.equipmentTables.telescopes.empty() ||
           state.equipment.telescopeChosen;
}

void ownEyepieceView(ChartRun& run) {
    AppState& s = run.state;
    EquipmentChoice e = s.equipment;
    // The menu's last row and the field calculation both need a telescope, so one without a name
    // is made from the chart's current focal length.
    if (!e.telescope)
        e.telescope = Telescope{"", s.view.telescopeFocalLength, 0, false, false, false};
    const std::vector<MenuRow> rows = menuRows(s, run.data);
    const int telescopeKey = static_cast<int>(rows.size());
    for (;;) {
        writeMenu(run.console, rows, e);
        const std::string key = run.console.waitForKey();
        if (key[0] == keyEscape) {
            clearSidePanel(run.console);
            drawChartTexts(run.console, s.view, s.calendar, run.data);
            return;
        }
        // Either case works: 'b' and 'B' both give 1. Characters below 'A' give a negative number,
        // which is turned away further down.
        const int k = static_cast<unsigned char>(asciiUpper(key[0])) - 'A';
        if (k == telescopeKey) {
            const std::vector<Telescope>& own = s.equipmentTables.telescopes;
            if (!own.empty()) {
                // The next of the observer's telescopes.
                std::size_t next = 0;
                // Starts at the first telescope when none is chosen or the name is not in the
                // table, and wraps after the last: with three, index 2 leads to 0.
                for (std::size_t t = 0; t < own.size(); ++t)
                    if (e.telescopeChosen && own[t].name == e.telescope->name)
                        next = (t + 1) % own.size();
                e.telescope = own[next];
                e.telescopeChosen = true;
                continue;
            }
            // No telescope of the observer's: a focal length in mm, for this visit.
            const std::optional<std::vector<double>> mm =
                run.console.inputNumberOrLeave(focalLengthPrompt, 1);
            // Leaving the prompt or giving a number outside 1 to 1e6 keeps the previous focal
            // length, and the menu is shown again.
            if (mm && (*mm)[0] >= 1 && (*mm)[0] <= 1e6)
                e.telescope->focalLengthMm = (*mm)[0];
            clearSidePanel(run.console);
            continue;
        }
        if (k < 0 || k >= telescopeKey)
            continue;
        e.eyepiece = rows[static_cast<std::size_t>(k)].eyepiece;
        const std::optional<Barlow> barlow = e.barlow;
        // The Barlow is taken off before the field is computed, since a built-in eyepiece is used
        // without one.
        if (!rows[static_cast<std::size_t>(k)].own)
            e.barlow.reset();
        const double distance = s.view.planet.distance;
        // The scale is pixels per arc second times distance, so that the field spans 300 pixels:
        // 3000 arc seconds at distance 20 give 300 / 60000 = 0.005.
        const double scale = 300 / (openingFieldArcsec(e) * distance);
        // A zero field or distance gives an infinite scale; written this way round, the test turns
        // away NaN as well, and the menu stays open with the state unchanged.
        if (!(scale > 0 && std::isfinite(scale)))
            continue;
        applyEquipment(e, s);
        // The scale is set directly below, so no field is left waiting for the next full redraw to
        // scale to.
        s.openingFieldArcsec = 0;
        s.equipment.barlow = barlow;  // the Barlow stays in use for the observer's eyepieces
        s.view.scale = scale;
        s.view.gridShown = 0;
        resetSatellitePlots(s.view);
        redrawChart(run.console, s.view, s.calendar, run.data);
        return;
    }
}

}  // namespace uf
