#pragma once
// The eyepiece view: a menu of eyepieces that scales the chart to the true field.
#include "app/app_state.h"
#include "data/reference_data.h"
#include "display/console.h"

namespace uf {

// Blanks columns 1-22 of rows 7-30, then puts the cursor at row 7, column 1.
void clearSidePanel(Console& console);

// The whole menu and its outcome (modal); returns to the animation loop.
void eyepieceView(Console& console, AppState& state, const ReferenceData& data);

}  // namespace uf
