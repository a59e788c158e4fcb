#pragma once
// The observer's star catalogue read from its file, for the chart and for identify.
#include <string>
#include <vector>

#include "ephemeris/star_places.h"

namespace uf {

// Given the path of the observer's star catalogue; reads and parses it (parseStarCsv). Returns
// false with `error` set when the file cannot be read or holds what is not a star file.
bool readStarFile(const std::string& path, std::vector<CatalogueStar>& stars, std::string& error);

}  // namespace uf
