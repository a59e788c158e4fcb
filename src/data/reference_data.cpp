// The built-in data block and its reader. The block is one ordered sequence of 304 items (25
// texts and 279 numbers), written in decimal; loadReferenceData reads it strictly in order and
// turns each number into the double nearest to its decimal text.
#include "data/reference_data.h"

#include <cstdlib>
#include <string_view>

namespace uf {
namespace {

// clang-format off
constexpr const char* dataBlock[] = {
    // 1. Planet elements in the ecliptic of J2000: Earth then Uranus; elements a (AU), e, L, i,
    // Node, Perihelion (degrees); coefficients of T^0..T^3, T in Julian centuries.
    "1.000001018", "0", "0", "0",
    "0.01670862", "-0.000042037", "-0.0000001236", "0.00000000004",
    "100.466449", "35999.3728519", "-0.00000568", "0",
    "0", "0.0130546", "-0.00000931", "-0.000000034",
    "174.873174", "-0.2410908", "0.00004067", "0.000001327",
    "102.937348", "0.3225557", "0.00015026", "0.000000478",
    "19.2184461", "-3.72e-08", "9.8e-10", "0",
    "0.0462959", "-2.7337e-05", "7.9e-08", "2.5e-10",
    "314.055005", "428.4669983", "-0.00000486", "0.000000006",
    "0.773196", "-0.0016869", "0.00000349", "0.000000016",
    "74.005947", "0.0741461", "0.0004054", "0.000000104",
    "173.005159", "0.0893206", "-0.0000947", "0.000000413",
    // 2. Satellite constants: names, magnitudes at 1 AU, palette colours, orbit sizes (arc
    // seconds at 1 AU). The magnitudes are the visual V(1,0) of the Explanatory Supplement to the
    // Astronomical Almanac (1992), as JPL's satellite physical parameters list them.
    "Ariel    ", "Umbriel  ", "Titania  ", "Oberon   ", "Miranda  ",
    "1.45", "2.1", "1.02", "1.23", "3.6",
    "9", "2", "4", "15", "14",
    "264.43", "368.38", "604.42", "808.29", "179.1",
    // 3. Satellite series. Mean longitude at epoch (rad) and mean motion (rad/day). Oberon's
    // epoch longitude is the published value of the theory, -0.91559180 rad; the value
    // -1.76281190209 that once stood here put Oberon 48.6 degrees away from its true place.
    "3.09804641", "2.49295252",
    "2.28540169", "1.51614811",
    "0.85635879", "0.72171851",
    "-0.91559180", "0.46669212",
    "-0.23805158", "4.44519055",
    // Mean-longitude terms: amplitude (rad), rate (rad/day), phase (rad). The rates are used as
    // written, in radians per day, though they read as cycles per day: the first rate of Ariel,
    // Umbriel and Miranda, -2.18167e-04, times 2 pi is n(Miranda) - 3 n(Ariel) + 2 n(Umbriel)
    // of the mean motions above, the rate in rad/day of the theory's resonant argument.
    "-1.86050e-03", "-2.18167e-04", "1.32",
    "2.1999e-04", "-4.36336e-04", "2.64",
    "-9.007e-05", "3.10559e-01", "1.63",
    "6.6057e-04", "-2.18167e-04", "1.32",
    "1.4791e-04", "0.0115942", "2.64",
    "9.776e-05", "0.155521", "0.81",
    "-3.1776e-04", "0.040584416", "1.77",
    "-3.0559e-04", "0.081168831", "3.54",
    "1.5987e-04", "0.006917064", "5.19",
    "3.5973e-04", "0.0405844", "1.77",
    "2.8278e-04", "0.08116883", "3.54",
    "-1.5824e-04", "0.00697064", "5.19",
    "0.02547217", "-2.18167e-04", "1.32",
    "-0.00308831", "-4.36336e-04", "2.64",
    "-3.181e-04", "-6.54502e-04", "3.97",
    // Eccentricity terms (k, h): amplitude, rate (cycles/day), phase (rad).
    "1.18763e-03", "4.727824e-05", "2.41",
    "8.6159e-04", "2.179132e-05", "2.07",
    "7.15e-05", "1.5800524e-05", "0.74",
    "5.559e-05", "2.9363067e-06", "0.43",
    "9.181e-05", "-6.963788e-02", "0.66",
    "-2.2795e-04", "4.727824e-05", "2.41",
    "3.90469e-03", "2.179132e-05", "2.07",
    "3.0917e-04", "1.5800524e-05", "0.74",
    "2.2192e-04", "2.9363068e-06", "0.43",
    "5.4923e-04", "-0.01157", "5.71",
    "9.3281e-04", "1.5800524e-05", "0.74",
    "1.12089e-03", "2.9363068e-06", "0.43",
    "7.9343e-04", "-6.9008e-03", "1.82",
    "-3.2451e-04", "2.1791315e-05", "2.07",
    "-1.7783e-04", "0.033692722", "3.59",
    "-7.5868e-04", "1.5800524e-05", "0.74",
    "1.39734e-03", "2.936068e-06", "0.43",
    "-9.8726e-04", "-6.9008e-03", "1.82",
    "1.3404e-04", "0.033692722", "3.59",
    "-1.2609e-04", "-0.04748338", "0.05",
    "1.31238e-03", "1.5273e-04", "0.61",
    "-1.2331e-04", "0.08606", "0.15",
    "-1.9410e-04", "0.709", "6.04",
    "7.181e-05", "4.728239e-05", "2.41",
    "6.977e-05", "2.1791315e-05", "2.07",
    // Inclination terms (q, p): amplitude (sine of half the inclination), rate (cycles/day),
    // phase (rad).
    "3.5825e-04", "-4.782474e-05", "0.40",
    "2.9008e-04", "-2.156628e-05", "0.59",
    "1.11336e-03", "-2.156628e-05", "0.59",
    "3.5014e-04", "-1.401373e-05", "1.75",
    "6.8572e-04", "-1.401373e-05", "1.75",
    "3.7832e-04", "-1.9713918e-06", "4.21",
    "-5.9633e-04", "-1.401373e-05", "1.75",
    "4.5169e-04", "-1.9713918e-06", "4.21",
    "0.03787171", "-1.54449e-04", "5.7",
    "0", "0", "0",
    // 4. Grid: 9 columns, then 7 rows, in pixels.
    "216", "266", "316", "366", "416", "466", "516", "566", "616",
    "90", "140", "190", "240", "290", "340", "390",
    // 5. Eyepieces: name, apparent field (degrees), effective focal length (mm).
    "Ortho 4mm", "44", "4",
    "Ortho 4mm w/2X", "44", "2",
    "Ortho 9mm", "44", "9",
    "Ortho 18mm", "45", "18",
    "Nagler 4.8mm", "82", "4.8",
    "Nagler 4.8mm w/2X", "82", "2.4",
    "Nagler 7mm", "82", "7",
    "Nagler 13mm", "82", "13",
    "Nagler 16mm", "82", "16",
    "Plossl,7.4mm", "50", "7.4",
    "Plossl 7.4mm w/2X", "50", "3.7",
    "Plossl 10.5mm", "50", "10.5",
    "Plossl 13mm", "50", "13",
    "Plossl 17mm", "50", "17",
    "Plossl 26mm", "50", "26",
    "Plossl 40mm", "50", "40",
    "Zoom 7mm", "65", "7",
    "Zoom 7mm w/2X", "65", "3.5",
    "Zoom 21mm", "35", "21",
    "Objective FL", "0", "49.5",
};
// clang-format on

static_assert(sizeof dataBlock / sizeof dataBlock[0] == 304, "the data block holds 304 items");

// Reads the data block item by item, in order.
class DataReader {
  public:
    std::string text() { return dataBlock[next_++]; }
    double number() { return std::strtod(dataBlock[next_++], nullptr); }
    std::int16_t integer() {
        return static_cast<std::int16_t>(std::strtol(dataBlock[next_++], nullptr, 10));
    }

  private:
    std::size_t next_ = 0;
};

void readTerm(DataReader& in, LongitudeTerm& term) {
    term.amplitude = in.number();
    term.radiansPerDay = in.number();
    term.phase = in.number();
}

void readTerm(DataReader& in, VectorTerm& term) {
    term.amplitude = in.number();
    term.cyclesPerDay = in.number();
    term.phase = in.number();
}

}  // namespace

ReferenceData loadReferenceData() {
    ReferenceData data;
    DataReader in;
    for (auto& planet : data.planets) {
        for (auto& element : planet.coeff) {
            for (double& c : element) {
                c = in.number();
            }
        }
    }
    for (auto& satellite : data.satellites)
        satellite.name = in.text();
    for (auto& satellite : data.satellites)
        satellite.magnitudeAtUnitDistance = in.number();
    for (auto& satellite : data.satellites)
        satellite.colour = in.integer();
    for (auto& satellite : data.satellites)
        satellite.orbitSize = in.number();
    for (auto& satellite : data.satellites) {
        satellite.meanLongitudeAtEpoch = in.number();
        satellite.meanMotion = in.number();
    }
    for (auto& satellite : data.satellites) {
        for (auto& term : satellite.longitudeTerms)
            readTerm(in, term);
    }
    for (auto& satellite : data.satellites) {
        for (auto& term : satellite.eccentricityTerms)
            readTerm(in, term);
    }
    for (auto& satellite : data.satellites) {
        for (auto& term : satellite.inclinationTerms)
            readTerm(in, term);
    }
    for (auto& x : data.gridX)
        x = in.integer();
    for (auto& y : data.gridY)
        y = in.integer();
    data.lastEyepiece = 19;
    for (int k = 0; k <= data.lastEyepiece; ++k) {
        data.eyepieces[k].name = in.text();
        data.eyepieces[k].apparentField = in.number();
        data.eyepieces[k].focalLength = in.number();
    }
    return data;
}

}  // namespace uf
