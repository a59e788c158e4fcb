#pragma once
// The independent ephemeris of tests/data/satellite-offsets.csv: offsets of the five satellites
// east and north of the centre of Uranus, arc seconds on the sky, at 30 instants of 2000-2036.
#include <sstream>
#include <string>
#include <vector>

#include "data/reference_data.h"
#include "test_csv.h"

namespace uf::test {

// One row of the independent ephemeris.
struct FixtureRow {
    double julianDay = 0;
    std::string satellite;
    double east = 0;   // arc seconds on the sky
    double north = 0;  // arc seconds on the sky
};

inline std::vector<FixtureRow> readSatelliteFixture() {
    std::vector<FixtureRow> rows;
    for (const std::string& line : csvDataLines("satellite-offsets.csv")) {
        std::istringstream fields(line);
        std::string jd, satellite, east, north;
        std::getline(fields, jd, ',');
        std::getline(fields, satellite, ',');
        std::getline(fields, east, ',');
        std::getline(fields, north, ',');
        rows.push_back({std::stod(jd), satellite, std::stod(east), std::stod(north)});
    }
    return rows;
}

// The index of the satellite a fixture row names, -1 for none.
inline int satelliteIndex(const ReferenceData& data, const std::string& name) {
    for (int i = 0; i < satelliteCount; ++i) {
        if (data.satellites[i].name.substr(0, name.size()) == name)
            return i;
    }
    return -1;
}

}  // namespace uf::test
