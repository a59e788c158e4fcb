#pragma once
// The run as a loop over stages: the start dialog, the full recompute, the animation pass and
// the key step hand over to each other by returning the next stage, so the call depth stays
// the same however long the chart runs.
#include "console/console.h"
#include "data/reference_data.h"
#include "interactive/app_state.h"

namespace uf {

enum class Stage {
    startDialog,    // ask for the instant, step and orientation
    fullRecompute,  // Earth and Uranus afresh, the whole chart redrawn
    animationPass,  // one step of time, the satellites and the status line
    handleKeys,     // one poll of the keyboard, then the recompute decision
    end,            // the user chose Q in the start dialog
};

// Everything a stage works on.
struct ChartRun {
    Console& console;
    AppState& state;
    const ReferenceData& data;
};

// Each stage does its work and returns the stage that follows.
Stage startDialogStage(ChartRun& run);
Stage fullRecompute(ChartRun& run);
Stage animationPass(ChartRun& run);
Stage handleKeys(ChartRun& run);

// The redraw after a change of scale: chart, grid when shown, status line, legend, key help.
void zoomRedraw(ChartRun& run);
// The G key: grid lines on over the chart, or off by a full chart redraw.
void toggleGrid(ChartRun& run);

// Runs the stages from `first` (the start dialog, or the full recompute of a chart whose
// instant is already set) until the user chooses Q.
void runChart(ChartRun& run, Stage first = Stage::startDialog);

}  // namespace uf
