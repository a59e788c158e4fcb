#pragma once
// The program's command line: `ephemeris` and `tonight` print their tables, `identify` names the
// satellites in a photograph (the program's alone: app/photo_commands.h), anything else runs
// the chart (in a window, or headless fed by a script). Returns the exit status.

namespace uf {

int runProgram(int argc, char** argv);

}  // namespace uf
