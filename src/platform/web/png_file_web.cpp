// The page has no files: a script's screenshots (and its PNG files) belong to the program.
#include "platform/png_file.h"

namespace uf {

bool writePng(const std::string& path, const Raster&, std::string& error, const Palette&) {
    error = "cannot write " + path + ": the web page writes no files";
    return false;
}

bool readPng(const std::string& path, Raster&, std::string& error, const Palette&) {
    error = "cannot read " + path + ": the web page reads no files";
    return false;
}

}  // namespace uf
