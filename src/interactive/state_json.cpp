/*
 * Writes the state as indented JSON text ending in a line break. stateJson fills one ordered
 * object, so the keys come out in the order of the assignments, and the numbers that are not
 * finite are replaced just before the text is made. The satellites are listed in full, the stars
 * only as far as they were drawn.
 */
#include "interactive/state_json.h"

#include <nlohmann/json.hpp>

#include "ephemeris/planet_geometry.h"
#include "interactive/json_numbers.h"

namespace uf {

std::string stateJson(const AppState& s, const ReferenceData& data) {
    nlohmann::ordered_json out;
    out["centuriesJ2000"] = s.centuriesJ2000;
    out["julianDay"] = s.julianDay;
    out["calMonth"] = s.calendar.month;
    out["calDay"] = s.calendar.day;
    out["calYear"] = s.calendar.year;
    out["utPacked"] = s.calendar.utPacked;
    out["utText"] = s.utText;
    out["stepCenturies"] = s.stepCenturies;
    out["lastPlanetCenturies"] = s.lastPlanetCenturies;
    out["scale"] = s.view.scale;
    out["southUp"] = s.view.southUp;
    // Any value other than zero is written as 1, whatever the view holds.
    out["trailsOn"] = s.view.trailsOn == 0 ? 0 : 1;
    out["gridShown"] = s.view.gridShown;
    out["passes"] = s.passes;
    out["planetComputations"] = s.planetComputations;
    out["precise"] = s.precise;
    out["planet"] = {
        {"distance", s.view.planet.distance},
        {"lightTime", s.view.planet.lightTime},
        {"subEarthLongitude", s.view.planet.subEarthLongitude},
        {"subEarthLatitude", s.view.planet.subEarthLatitude},
        {"poleAngle", s.view.planet.poleAngle},
        {"distanceModulus", s.view.planet.distanceModulus},
        {"raDeg", s.view.planet.raDeg},
        {"decDeg", s.view.planet.decDeg},
    };
    nlohmann::ordered_json satellites = nlohmann::ordered_json::array();
    // One index serves the offsets, the plots and the reference data, so the three must keep the
    // satellites in the same order for the names to match.
    for (int i = 0; i < satelliteCount; ++i) {
        const ChartOffset& offset = s.view.satellites[i];
        const SatellitePlot& plot = s.view.plots[i];
        nlohmann::ordered_json satellite;
        satellite["name"] = trimmedName(data.satellites[i].name);
        satellite["depth"] = offset.depth;
        satellite["x"] = offset.x;
        satellite["y"] = offset.y;
        satellite["currentX"] = plot.currentX;
        satellite["currentY"] = plot.currentY;
        satellite["previousX"] = plot.previousX;
        satellite["previousY"] = plot.previousY;
        satellite["savedColour"] = plot.savedColour;
        satellites.push_back(std::move(satellite));
    }
    out["moons"] = std::move(satellites);
    // Without stars shown the key is absent; an empty array means that they are shown but none was
    // drawn.
    if (s.view.starsShown) {
        nlohmann::ordered_json stars = nlohmann::ordered_json::array();
        for (const StarPlot& star : s.view.stars) {
            // placeStars sets neither this flag nor the pixel places, so a star that has not been
            // drawn has no position to report.
            if (!star.drawn)
                continue;
            // Right ascension and declination are worked back from the stored direction. The x and
            // y here are pixels, while a satellite's x and y are chart offsets and its pixels are
            // in currentX and currentY.
            const EquatorialPlace place = equatorialPlaceOf(star.direction);
            stars.push_back({{"ra", place.raDeg},
                             {"dec", place.decDeg},
                             {"mag", star.magnitude},
                             {"x", star.pixelX},
                             {"y", star.pixelY}});
        }
        out["stars"] = std::move(stars);
    }
    // Must come before dump, which writes infinities and NaN as null.
    nonFiniteAsStrings(out);
    return out.dump(2) + "\n";
}

}  // namespace uf
