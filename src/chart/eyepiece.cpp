#include "chart/eyepiece.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "chart/markers.h"
#include "chart/redraw.h"
#include "console/key_codes.h"
#include "numbers/ascii.h"
#include "numbers/number_text.h"

namespace uf {
namespace {

constexpr double millimetresPerInch = 25.399999618530273;  // 25.4 in single precision, widened
constexpr double arcSecondsPerDegree = 3600;
constexpr double fieldDiameter = 300;  // pixels the true field spans on the chart
constexpr float fieldRadius = 150;     // pixels
constexpr std::int16_t fieldColour = 9;
constexpr std::int16_t menuRow = 7;
const std::string focalLengthPrompt = "Focal length in inches ";
const std::string keepFocalLengthHint = "Esc or an empty line keeps the focal length";

// What choosing an eyepiece shows: the magnification, the true field in arc seconds and the
// chart scale (pixels per chart unit) at which that field spans 300 pixels.
struct EyepieceChoice {
    double power = 0;
    double trueField = 0;
    double scale = 0;
};

// Given an eyepiece row, the telescope's focal length (mm) and the planet's distance (AU).
EyepieceChoice chooseEyepiece(const EyepieceRecord& eyepiece, double telescopeFocalLength,
                              double distance) {
    EyepieceChoice choice;
    const double apparentSeconds = eyepiece.apparentField * arcSecondsPerDegree;
    choice.power = telescopeFocalLength / eyepiece.focalLength;
    choice.trueField = apparentSeconds / choice.power;
    choice.scale = fieldDiameter / (choice.trueField * distance);
    return choice;
}

// Given a telescope focal length (mm) and the planet's distance (AU); returns nothing when every
// eyepiece of the menu gives a positive, finite scale with them, else the reason why not, as a
// line for the screen.
std::optional<std::string> focalLengthRefusal(const ReferenceData& data,
                                              double telescopeFocalLength, double distance) {
    if (!(distance > 0 && std::isfinite(distance)))
        return "No chart scale: the planet's distance at this instant is not a number";
    if (!(telescopeFocalLength > 0))
        return "The focal length must be more than 0 inches";
    for (int k = 0; k < data.lastEyepiece; ++k) {
        const double scale =
            chooseEyepiece(data.eyepieces[k], telescopeFocalLength, distance).scale;
        if (!(scale > 0 && std::isfinite(scale)))
            return "No chart scale with this focal length: it is too long or too short";
    }
    return std::nullopt;
}

// Rows 7 to 29: the heading and one row per eyepiece, key letter and name.
void writeMenu(Console& console, const ReferenceData& data) {
    console.locate(menuRow, 1);
    console.writeText("Press key in < > to", true);
    console.writeText("select eyepiece. Press", true);
    console.writeText("<ESC> to skip.", true);
    for (int k = 0; k <= data.lastEyepiece; ++k) {
        console.writeText("<", false);
        console.writeText(std::string(1, static_cast<char>('A' + k)), false);
        console.writeText("> ", false);
        console.writeText(data.eyepieces[k].name, true);
    }
}

// Menu index of a key: A ... Z (or a ... z) give 0 ... 25; other keys fall outside 0 ... 19.
int menuIndex(const std::string& key) {
    return static_cast<unsigned char>(asciiUpper(key[0])) - 'A';
}

}  // namespace

void clearSidePanel(Console& console) {
    const std::string blanks(22, ' ');
    for (std::int16_t row = 7; row <= 30; ++row) {
        console.locate(row, 1);
        console.writeText(blanks, false);
    }
    console.locate(7, 1);
}

void eyepieceView(Console& console, ChartView& chart, const CalendarDate& clock,
                  const ReferenceData& data) {
    double telescopeFocalLength = chart.telescopeFocalLength;  // mm
    for (;;) {
        writeMenu(console, data);
        const std::string key = console.waitForKey();
        if (key[0] == keyEscape) {
            // Leave the chart as it is; the markers come back on the next pass.
            clearSidePanel(console);
            drawChartTexts(console, chart, clock, data);
            return;
        }
        const int k = menuIndex(key);
        if (k == data.lastEyepiece) {
            // The telescope row: a focal length in inches. One that leaves some eyepiece without
            // a positive, finite scale (zero, negative, beyond the range, or any when the
            // planet's distance is not a number) is refused with the reason and asked for again.
            // Escape or an empty line keeps the focal length as it was.
            for (;;) {
                const std::optional<std::vector<double>> inches =
                    console.inputNumberOrLeave(focalLengthPrompt, 1);
                if (!inches)
                    break;
                const double millimetres = (*inches)[0] * millimetresPerInch;
                const std::optional<std::string> refusal =
                    focalLengthRefusal(data, millimetres, chart.planet.distance);
                if (!refusal) {
                    telescopeFocalLength = millimetres;
                    break;
                }
                console.writeText(*refusal, true);
                console.writeText(keepFocalLengthHint, true);
            }
            console.clearScreen();
            continue;
        }
        if (k < 0 || k > data.lastEyepiece)
            continue;  // not a menu key: the menu is written again over itself

        const EyepieceRecord& eyepiece = data.eyepieces[k];
        const EyepieceChoice choice =
            chooseEyepiece(eyepiece, telescopeFocalLength, chart.planet.distance);
        chart.gridShown = 0;
        chart.scale = choice.scale;
        resetSatellitePlots(chart);
        redrawChart(console, chart, clock, data);  // leaves the cursor on row 18, column 1
        console.writeText(eyepiece.name, true);
        console.writeText("Power: ", false);
        console.writeText(formatMasked("####", choice.power), true);
        console.writeText("FOV: ", false);
        console.writeText(formatMasked("####", choice.trueField), false);
        console.writeText(" Arc Sec", true);
        console.drawCircle(static_cast<float>(chart.frame.centreX),
                           static_cast<float>(chart.frame.centreY), fieldRadius, fieldColour);
        return;
    }
}

}  // namespace uf
