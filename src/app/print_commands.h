#pragma once
// `chart`: printed finder charts, written as PDF, SVG and PNG with cairo, which the web page has
// not (it has its Save chart and Print keys). Each build has its own file (app/program,
// app/page).
namespace uf {

// Given main's arguments; returns true with the exit status in status when they name the
// command (run, or in the page refused), false otherwise.
bool runPrintCommand(int argc, char** argv, int& status);

}  // namespace uf
