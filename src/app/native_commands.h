#pragma once
// The commands of the program alone, which the web page has not: `identify` (photographs read
// with cfitsio, wcslib, SEP, libtiff and libjpeg) and `chart` (pages written with cairo). Each
// build has its own file (app/native, app/web).
namespace uf {

// Given main's arguments; returns true with the exit status in status when they name such a
// command (run, or in the page refused), false otherwise.
bool runNativeCommand(int argc, char** argv, int& status);

}  // namespace uf
