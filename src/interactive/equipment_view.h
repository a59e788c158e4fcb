#pragma once
// The observer's equipment on the chart: the field circle of the eyepiece, the sensor frame of
// the camera, the scale the chart opens at, and the side panel's lines about them.
#include <string>
#include <vector>

#include "interactive/app_state.h"
#include "settings/equipment.h"

namespace uf {

// The field the chart opens scaled to: this many arc seconds span 300 pixels (the eyepiece's
// true field, the sensor's longer side, the larger of the two when both are there); 0 without
// either.
double openingFieldArcsec(const EquipmentChoice& equipment);

// The side panel's lines (at most four of 22 characters, the last left out on a labelled chart of
// the chart's theory, whose note takes row 21): the eyepiece's name and power, its true field and
// exit pupil, the camera's arc seconds per pixel and its frame in arc minutes, the telescope's
// limiting magnitude and Dawes's limit; a telescope alone, its name and those limits.
std::vector<std::string> equipmentPanelLines(const EquipmentChoice& equipment);

// The true field as the panel writes it: arc minutes and seconds, 38'28"; under a minute 45".
std::string arcMinutesAndSeconds(double arcsec);

// Puts the equipment into the state: the view's field marks and panel lines, the aperture and
// seeing of the satellites' verdicts, the eyepiece view's telescope, and the scale the next full
// redraw opens at. Nothing without equipment.
void applyEquipment(const EquipmentChoice& equipment, AppState& state);

// At a full redraw: the scale at which the opening field spans 300 pixels, once (later redraws
// keep the scale the keys give).
void scaleToOpeningField(AppState& state);

}  // namespace uf
