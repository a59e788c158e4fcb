#pragma once
// The built-in tables: planet elements, the five satellites and their series, the chart grid and
// the eyepiece list. Filled once by loadReferenceData and read-only afterwards.
#include <array>
#include <cstdint>
#include <string>

namespace uf {

// Element indices of PlanetElements::coeff.
enum Element : int {
    semiMajorAxis = 0,  // AU
    eccentricity = 1,
    meanLongitude = 2,  // degrees
    inclination = 3,    // degrees
    ascendingNode = 4,  // degrees
    perihelion = 5,     // degrees (longitude of perihelion)
};

// Mean orbital elements in the ecliptic of J2000: coeff[el][k] is the coefficient of T^k, T in
// Julian centuries from JD 2451545.0; the unit of each element is that of the Element above.
//
// Reference:
//    Meeus, J., 1998, Astronomical Algorithms, 2nd ed., Willmann-Bell, chapter 31: the mean
//    elements referred to the standard equinox of J2000.0.
struct PlanetElements {
    std::array<std::array<double, 4>, 6> coeff{};
};

// One term of a mean-longitude series: amplitude x sin(radiansPerDay x t + phase), t in days.
struct LongitudeTerm {
    double amplitude = 0;      // radians
    double radiansPerDay = 0;  // rate of the argument, radians per day
    double phase = 0;          // radians
};

// One term of an eccentricity- or inclination-vector series: amplitude x (cos a, sin a) with
// a = 2 pi x cyclesPerDay x t + phase, t in days.
struct VectorTerm {
    double amplitude = 0;     // eccentricity, or sine of half the inclination
    double cyclesPerDay = 0;  // rate of the argument, cycles (2 pi radians) per day
    double phase = 0;         // radians
};

struct SatelliteRecord {
    std::string name;                    // exactly 9 characters, padded with blanks
    double magnitudeAtUnitDistance = 0;  // visual magnitude at 1 AU from Sun and observer
    std::int16_t colour = 0;             // palette index of the markers
    double orbitSize = 0;                // semi-major axis, arc seconds at 1 AU
    double meanLongitudeAtEpoch = 0;     // radians at t = 0 (JD 2444239.5)
    double meanMotion = 0;               // radians per day
    std::array<LongitudeTerm, 3> longitudeTerms{};
    std::array<VectorTerm, 5> eccentricityTerms{};  // (k, h)
    std::array<VectorTerm, 2> inclinationTerms{};   // (q, p)
};

// The satellite's name without its padding blanks.
inline std::string trimmedName(const std::string& name) {
    const std::size_t end = name.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

struct EyepieceRecord {
    std::string name;
    double apparentField = 0;  // degrees
    double focalLength = 0;    // millimetres
};

inline constexpr int earthIndex = 0;
inline constexpr int uranusIndex = 1;
inline constexpr int satelliteCount = 5;  // 0 Ariel, 1 Umbriel, 2 Titania, 3 Oberon, 4 Miranda

struct ReferenceData {
    std::array<PlanetElements, 2> planets{};  // 0 Earth, 1 Uranus
    std::array<SatelliteRecord, satelliteCount> satellites{};
    std::array<std::int16_t, 9> gridX{};  // pixel columns of the grid
    std::array<std::int16_t, 7> gridY{};  // pixel rows of the grid
    std::array<EyepieceRecord, 20> eyepieces{};
    std::int16_t lastEyepiece = 0;  // 19: the telescope row "Objective FL"
};

// Fills every table from the built-in data block, read strictly in its fixed order.
ReferenceData loadReferenceData();

}  // namespace uf
