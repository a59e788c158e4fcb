/*
 * Writes a satellite's separation and position angle, then the planet's altitude and azimuth if
 * present, to end a CSV or table row; withSite must match whether planet holds a value, or
 * headings and fields disagree.
 */
#include "reports/ephemeris_sky_columns.h"

#include <cstdio>

#include "sky/satellites_at.h"

namespace uf {

std::string skyColumnsCsvHeader(bool withSite) {
    return withSite ? ",sep_arcsec,pa_deg,alt_deg,az_deg" : ",sep_arcsec,pa_deg";
}

void skyColumnsCsv(TextRow& row, double east, double north,
                   const std::optional<HorizontalPlace>& planet) {
    const SatelliteOnSky satellite{east, north, 0};
    for (const double value : {separationArcsec(satellite), positionAngleDeg(satellite)}) {
        // The comma comes first because the row already holds the caller's columns; the caller
        // ends the line.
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
    // Widths 9 and 6 match skyColumnsTable, keeping headings above their numbers.
    std::snprintf(text, sizeof text, " %9s %6s", "Sep(\")", "PA");
    std::string header = text;
    if (withSite) {
        std::snprintf(text, sizeof text, " %6s %6s", "Alt", "Az");
        header += text;
    }
    return header;
}

std::string skyColumnsTable(double east, double north,
                            const std::optional<HorizontalPlace>& planet) {
    const SatelliteOnSky satellite{east, north, 0};
    char text[80];
    std::snprintf(text, sizeof text, " %9.1f %6.1f", separationArcsec(satellite),
                  positionAngleDeg(satellite));
    std::string fields = text;
    if (planet) {
        // fields already holds a copy of the first pair, so text can be reused.
        std::snprintf(text, sizeof text, " %6.1f %6.1f", planet->altitudeDeg, planet->azimuthDeg);
        fields += text;
    }
    return fields;
}

}  // namespace uf
