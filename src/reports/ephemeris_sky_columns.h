#pragma once
// The columns the sky adds to each row of `uranus-finder ephemeris`: the satellite's separation
// from the planet's centre and its position angle, and with --site the planet's altitude and
// azimuth there.
#include <optional>
#include <string>

#include "ephemeris/sky_offset.h"
#include "numbers/row_text.h"
#include "sky/sun_and_site.h"

namespace uf {

// The CSV header's added names, each with its leading comma.
std::string skyColumnsCsvHeader(bool withSite);

// Appends the added CSV fields of a row to it, each with its leading comma: offset is the
// satellite's on the sky, planet the planet's place above the site, if there is one.
void skyColumnsCsv(TextRow& row, const SkyOffset& offset,
                   const std::optional<HorizontalPlace>& planet);

// The table's added column titles and the added fields of a row, each with its leading blanks.
std::string skyColumnsTableHeader(bool withSite);
std::string skyColumnsTable(const SkyOffset& offset, const std::optional<HorizontalPlace>& planet);

}  // namespace uf
