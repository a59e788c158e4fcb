/*
 * Builds the text the sky adds to each ephemeris row, as a header and a row function for CSV and
 * for the table. The header functions take withSite while the row functions test whether planet is
 * set, so a caller must keep the two in step, or titles and fields no longer match.
 */
#include "reports/ephemeris_sky_columns.h"

#include <cstdio>

namespace uf {

std::string skyColumnsCsvHeader(bool withSite) {
    return withSite ? ",sep_arcsec,pa_deg,alt_deg,az_deg" : ",sep_arcsec,pa_deg";
}

void skyColumnsCsv(TextRow& row, const SkyOffset& offset,
                   const std::optional<HorizontalPlace>& planet) {
    for (const double value : {separationArcsec(offset), positionAngleDeg(offset)}) {
        row.text(',');
        row.number(value);
    }
    if (planet) {
        for (const double value : {planet->altitudeDeg, planet->azimuthDeg}) {
            row.text(',');
            row.number(value);
        }
    }
}

std::string skyColumnsTableHeader(bool withSite) {
    char text[80];
    std::snprintf(text, sizeof text, " %9s %6s", "Sep(\")", "PA");
    std::string header = text;
    if (withSite) {
        std::snprintf(text, sizeof text, " %6s %6s", "Alt", "Az");
        header += text;
    }
    return header;
}

std::string skyColumnsTable(const SkyOffset& offset, const std::optional<HorizontalPlace>& planet) {
    char text[80];
    // The widths 9 and 6 repeat those of the titles "Sep(\")" and "PA", so a change to one needs
    // the other.
    std::snprintf(text, sizeof text, " %9.1f %6.1f", separationArcsec(offset),
                  positionAngleDeg(offset));
    std::string fields = text;
    if (planet) {
        std::snprintf(text, sizeof text, " %6.1f %6.1f", planet->altitudeDeg, planet->azimuthDeg);
        fields += text;
    }
    return fields;
}

}  // namespace uf
