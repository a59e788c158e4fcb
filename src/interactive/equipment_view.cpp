/*
 * Turns a choice of telescope, eyepiece, Barlow and camera into what the chart shows: marks for
 * the view, text for the side panel and an opening scale. applyEquipment stores the choice in the
 * state, fills the view from it and leaves the opening field in state.openingFieldArcsec.
 * scaleToOpeningField later uses up that value, so it has to run after applyEquipment and once the
 * planet's distance is in the view.
 */
#include "interactive/equipment_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "numbers/decimal_conversion.h"

namespace uf {
namespace {

constexpr double fieldPixels = 300;  // the field spans this many pixels when the chart opens
constexpr std::size_t panelWidth = 22;

std::string format(const char* pattern, double a, double b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

std::string telescopeLimits(const EquipmentChoice& e) {
    const double aperture = e.telescope->apertureMm;
    return format("LIM %.1f  DAWES %.2f\"", limitingMagnitude(aperture, e.seeingArcsec),
                  dawesLimitArcsec(aperture));
}

// Needs both a telescope and a camera. The frame goes from arc seconds to arc minutes, so 1800 by
// 1200 is written 30.0'x20.0'.
std::string cameraLine(const EquipmentChoice& e) {
    const SensorFrame frame = sensorFrame(*e.telescope, e.barlowOrNone(), *e.camera);
    return format("%.2f\"/PX ", arcsecPerPixel(*e.telescope, e.barlowOrNone(), *e.camera)) +
           format("%.1f'x%.1f'", frame.widthArcsec / 60, frame.heightArcsec / 60);
}

}  // namespace

std::string arcMinutesAndSeconds(double arcsec) {
    if (!std::isfinite(arcsec))
        return "--";
    // Rounding comes before the split into minutes and seconds, so 59.6 becomes 60 and is written
    // 1'00", not 60".
    const long long seconds = std::llround(arcsec);
    if (seconds < 60)
        return std::to_string(seconds) + "\"";
    char text[48];
    std::snprintf(text, sizeof text, "%lld'%02lld\"", seconds / 60, seconds % 60);
    return text;
}

// A telescope must be set whenever an eyepiece or a camera is.
double openingFieldArcsec(const EquipmentChoice& e) {
    double field = 0;
    if (e.eyepiece)
        field = trueFieldArcsec(*e.telescope, *e.eyepiece, e.barlowOrNone());
    if (e.camera) {
        const SensorFrame frame = sensorFrame(*e.telescope, e.barlowOrNone(), *e.camera);
        field = std::max(field, std::max(frame.widthArcsec, frame.heightArcsec));
    }
    return field;
}

std::vector<std::string> equipmentPanelLines(const EquipmentChoice& e) {
    std::vector<std::string> lines;
    if (!e.telescope)
        return lines;
    // The exit pupil and the limits depend on the aperture, so they are left out unless a
    // telescope was chosen and its aperture is known.
    const bool aperture = e.telescopeChosen && e.telescope->apertureMm > 0;
    if (e.eyepiece) {
        // The name with the power, shortened to leave room for it.
        const Barlow barlow = e.barlowOrNone();
        const std::string power =
            format(" %.0fx", magnification(*e.telescope, *e.eyepiece, barlow));
        const std::string suffix = (e.barlow ? " + " + e.barlow->name : "") + power;
        // The sizes are unsigned, so a suffix longer than the panel must not be subtracted. The
        // suffix " + 2X 100x" has 10 characters and leaves 12 for the name.
        const std::size_t room = suffix.size() < panelWidth ? panelWidth - suffix.size() : 0;
        std::string name = e.eyepiece->name.substr(0, room);
        // A cut just after a word would leave a blank in front of the suffix's own.
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        lines.push_back(name + suffix);
        std::string field =
            "FOV " + arcMinutesAndSeconds(trueFieldArcsec(*e.telescope, *e.eyepiece, barlow));
        if (aperture)
            field += format(" PUPIL %.1fMM", exitPupilMm(*e.telescope, *e.eyepiece, barlow));
        lines.push_back(field);
        if (e.camera)
            lines.push_back(cameraLine(e));
        if (aperture)
            lines.push_back(telescopeLimits(e));
        return lines;
    }
    if (e.camera) {
        lines.push_back(e.camera->binning > 1
                            ? e.camera->name + format(" BIN %.0f", e.camera->binning)
                            : e.camera->name);
        lines.push_back(cameraLine(e));
        if (aperture)
            lines.push_back(telescopeLimits(e));
        return lines;
    }
    if (aperture) {
        lines.push_back(e.telescope->name);
        lines.push_back(telescopeLimits(e));
    }
    return lines;
}

void applyEquipment(const EquipmentChoice& e, AppState& state) {
    state.equipment = e;
    if (!e.any())
        return;
    ChartView& view = state.view;
    if (e.telescopeChosen) {
        view.telescopeFocalLength = e.telescope->focalLengthMm;
        view.apertureMm = e.telescope->apertureMm;
    }
    view.seeingArcsec = e.seeingArcsec;
    // Starts from empty marks, so that no circle or frame of an earlier choice stays on the chart.
    view.field = FieldMarks{};
    if (e.eyepiece)
        view.field.circleRadiusArcsec =
            trueFieldArcsec(*e.telescope, *e.eyepiece, e.barlowOrNone()) / 2;
    if (e.camera) {
        view.field.frameShown = true;
        view.field.frameCorners = sensorFrame(*e.telescope, e.barlowOrNone(), *e.camera).corners;
    }
    view.field.panelLines = equipmentPanelLines(e);
    state.openingFieldArcsec = openingFieldArcsec(e);
}

void scaleToOpeningField(AppState& state) {
    if (!(state.openingFieldArcsec > 0))
        return;
    // Scale times distance is pixels per arc second: a field of 1500" at distance 10 gives 0.02,
    // and 0.02 x 10 x 1500 is 300 pixels. A zero distance gives infinity, which the next test
    // refuses.
    const double scale = fieldPixels / (state.openingFieldArcsec * state.view.planet.distance);
    if (scale > 0 && std::isfinite(scale))
        state.view.scale = scale;
    // Cleared even when the scale was refused; the test at the top then makes later redraws return
    // at once.
    state.openingFieldArcsec = 0;
}

}  // namespace uf
