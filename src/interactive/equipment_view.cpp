#include "interactive/equipment_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "numbers/decimal_conversion.h"

namespace uf {
namespace {

constexpr double fieldPixels = 300;  // the field spans this many pixels when the chart opens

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

std::string eyepieceName(const EquipmentChoice& e) {
    if (!e.barlow)
        return e.eyepiece->name;
    return e.eyepiece->name + " + " + e.barlow->name;
}

std::string cameraLine(const EquipmentChoice& e) {
    const SensorFrame frame = sensorFrame(*e.telescope, e.barlowOrNone(), *e.camera);
    return format("%.2f\"/PX ", arcsecPerPixel(*e.telescope, e.barlowOrNone(), *e.camera)) +
           format("%.1f'x%.1f'", frame.widthArcsec / 60, frame.heightArcsec / 60);
}

}  // namespace

std::string arcMinutesAndSeconds(double arcsec) {
    if (!std::isfinite(arcsec))
        return "--";
    const long long seconds = std::llround(arcsec);
    if (seconds < 60)
        return std::to_string(seconds) + "\"";
    char text[48];
    std::snprintf(text, sizeof text, "%lld'%02lld\"", seconds / 60, seconds % 60);
    return text;
}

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
    const bool aperture = e.telescopeChosen && e.telescope->apertureMm > 0;
    if (e.eyepiece) {
        const Barlow barlow = e.barlowOrNone();
        const double power = magnification(*e.telescope, *e.eyepiece, barlow);
        const std::string field =
            arcMinutesAndSeconds(trueFieldArcsec(*e.telescope, *e.eyepiece, barlow));
        const std::string pupil = format("%.1f MM", exitPupilMm(*e.telescope, *e.eyepiece, barlow));
        if (e.camera) {
            lines.push_back(eyepieceName(e) + format(" %.0fx", power));
            lines.push_back(
                "FOV " + field +
                (aperture
                     ? " PUPIL " + format("%.1fMM", exitPupilMm(*e.telescope, *e.eyepiece, barlow))
                     : ""));
        } else {
            lines.push_back(eyepieceName(e));
            lines.push_back(format("%.0fx  FOV ", power) + field);
            if (aperture)
                lines.push_back("EXIT PUPIL " + pupil);
        }
        if (aperture)
            lines.push_back(telescopeLimits(e));
        if (e.camera)
            lines.push_back(cameraLine(e));
        return lines;
    }
    if (e.camera) {
        const double perPixel = arcsecPerPixel(*e.telescope, e.barlowOrNone(), *e.camera);
        const SensorFrame frame = sensorFrame(*e.telescope, e.barlowOrNone(), *e.camera);
        lines.push_back(e.camera->name);
        lines.push_back(e.camera->binning > 1
                            ? format("%.2f\"/PX BIN %.0f", perPixel, e.camera->binning)
                            : format("%.2f\"/PX", perPixel));
        lines.push_back(
            format("FRAME %.1f' x %.1f'", frame.widthArcsec / 60, frame.heightArcsec / 60));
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
    const double scale = fieldPixels / (state.openingFieldArcsec * state.view.planet.distance);
    if (scale > 0 && std::isfinite(scale))
        state.view.scale = scale;
    state.openingFieldArcsec = 0;
}

}  // namespace uf
