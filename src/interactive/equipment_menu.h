#pragma once
// The eyepiece menu (key E) of an observer with equipment of their own: their eyepieces (with the
// Barlow in use) before the built-in ones, and the telescope row choosing among their telescopes.
#include "interactive/animation.h"

namespace uf {

// True when the menu is the observer's: the settings file has eyepieces or telescopes, or a
// telescope was given.
bool ownEyepieceMenu(const AppState& state);

// The whole menu and its outcome (modal), as the built-in eyepiece view has it: a choice scales
// the chart to the eyepiece's true field with its circle and panel lines; Escape leaves the chart.
void ownEyepieceView(ChartRun& run);

}  // namespace uf
