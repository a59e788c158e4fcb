#pragma once
// The program's command line: the chart in a window, a headless run fed by a script, or the
// ephemeris table. Returns the exit status.

namespace uf {

int runProgram(int argc, char** argv);

}  // namespace uf
