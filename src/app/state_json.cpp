/*
 * Writes the state of a run as indented JSON text, with the satellites as an array of objects. The
 * ordered form of the JSON type keeps the members in the order they are added here, so moving a
 * line changes the output.
 */
#include "app/state_json.h"

#include <nlohmann/json.hpp>

namespace uf {

namespace {

// The satellite's name without its padding blanks.
std::string trimmedName(const std::string& name) {
    // "Ariel   " gives "Ariel"; a name of blanks alone, or an empty one, gives "".
    const std::size_t end = name.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

}  // namespace

std::string stateJson(const AppState& s, const ReferenceData& data) {
    nlohmann::ordered_json out;
    out["centuriesJ2000"] = s.centuriesJ2000;
    out["julianDay"] = s.julianDay;
    out["calMonth"] = s.calMonth;
    out["calDay"] = s.calDay;
    out["calYear"] = s.calYear;
    out["utPacked"] = s.utPacked;
    out["utText"] = s.utText;
    out["stepCenturies"] = s.stepCenturies;
    out["lastPlanetCenturies"] = s.lastPlanetCenturies;
    out["scale"] = s.scale;
    out["southUp"] = s.southUp;
    // Any value but 0 is written as 1.
    out["trailsOn"] = s.trailsOn == 0 ? 0 : 1;
    out["gridShown"] = s.gridShown;
    out["passes"] = s.passes;
    out["planetComputations"] = s.planetComputations;
    out["planet"] = {
        {"distance", s.planet.distance},
        {"lightTime", s.planet.lightTime},
        {"subEarthLongitude", s.planet.subEarthLongitude},
        {"subEarthLatitude", s.planet.subEarthLatitude},
        {"poleAngle", s.planet.poleAngle},
        {"distanceModulus", s.planet.distanceModulus},
    };
    nlohmann::ordered_json moons = nlohmann::ordered_json::array();
    // One index serves all three tables, so s.moons, s.plots and data.moons must hold the
    // satellites in the same order.
    for (int i = 0; i < moonCount; ++i) {
        const MoonOffset& offset = s.moons[i];
        const MoonPlot& plot = s.plots[i];
        nlohmann::ordered_json moon;
        moon["name"] = trimmedName(data.moons[i].name);
        moon["depth"] = offset.depth;
        moon["x"] = offset.x;
        moon["y"] = offset.y;
        moon["currentX"] = plot.currentX;
        moon["currentY"] = plot.currentY;
        moon["previousX"] = plot.previousX;
        moon["previousY"] = plot.previousY;
        moon["savedColour"] = plot.savedColour;
        moons.push_back(std::move(moon));
    }
    out["moons"] = std::move(moons);
    // The library writes nan and infinite numbers as null, and throws when a text is not valid
    // UTF-8.
    return out.dump(2) + "\n";
}

}  // namespace uf
