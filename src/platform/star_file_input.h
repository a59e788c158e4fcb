#pragma once
// The observer's star catalogue read from its file: a regular file of at most 512 MB, parsed as
// ephemeris/star_file.h says.
#include <cstddef>
#include <string>
#include <vector>

#include "ephemeris/star_places.h"

namespace uf {

// The largest star file read, in bytes: some ten million stars of a few columns.
inline constexpr std::size_t starFileLimit = std::size_t{512} * 1024 * 1024;

// Given the path of the observer's star catalogue; reads and parses it (parseStarCsv). Returns
// false with `error` set when the file cannot be read ("cannot read star file \"PATH\"", with
// ": it is not a regular file" or ": it is larger than 512 MB" added) or holds what is not a
// star file.
bool readStarFile(const std::string& path, std::vector<CatalogueStar>& stars, std::string& error);

}  // namespace uf
