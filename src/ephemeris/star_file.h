#pragma once
// The observer's star catalogue read from its text: a CSV file with a header line, as a cone search
// of a modern catalogue (Gaia DR3 and others) writes it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/star_places.h"

namespace uf {

// Columns are found by name, case-insensitively: right ascension "ra", "ra_icrs" or "raj2000"
// and declination "dec", "de_icrs" or "dej2000" (degrees, ICRS); the magnitude from the first
// of "phot_g_mean_mag", "gmag", "mag", "vmag", "vtmag" the header has; optionally "pmra" (times
// cos dec) and "pmdec" or "pmde" in mas/yr and "ref_epoch" or "epoch" (Julian year, 2016.0 when
// absent or empty): the names of the Gaia archive and of VizieR. An epoch outside 1000 to 3000
// and a proper motion above 20000 mas/yr are refused as typos.
// Fields may be quoted ("..." with "" for a quote). Blank lines and lines starting with '#' are
// skipped. An empty proper motion is none; a star with an empty magnitude is left out (its
// brightness is unknown, so no limit can place it).
//
// A line holds at most starLineLimit bytes, a header at most starColumnLimit columns: so that the
// memory a line takes is a small multiple of its length, a row's fields are counted before they
// are built.
//
// Returns the stars in file order; or false with `error` set to one line naming the file, the
// line and the problem ("stars.csv line 7: dec \"91\" is not a declination").
inline constexpr std::size_t starLineLimit = 65536;
inline constexpr std::size_t starColumnLimit = 4096;

bool parseStarCsv(std::string_view text, const std::string& fileName,
                  std::vector<CatalogueStar>& stars, std::string& error);

}  // namespace uf
