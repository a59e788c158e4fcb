#pragma once
// The chart program's command line: the chart in a window or a headless run fed by a script.

namespace uf {

// Given the whole command line (argv[0] the program's name, no subcommand word); runs the chart
// it asks for and returns the exit status: 0, 1 when the window cannot be opened or standard
// output not written, 2 for a usage error, a bad settings file or an unreadable star file.
int runChartProgram(int argc, char** argv);

}  // namespace uf
