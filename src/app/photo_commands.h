#pragma once
// The commands of the program alone, which the web page has not: `identify` (photographs read
// with cfitsio, wcslib, SEP, libtiff and libjpeg). Each build has its own file (app/program,
// app/page).
namespace uf {

// Given main's arguments; returns true with the exit status in status when they name such a
// command (run, or in the page refused), false otherwise.
bool runPhotoCommand(int argc, char** argv, int& status);

}  // namespace uf
