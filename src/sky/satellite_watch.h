#pragma once
// When in a night each satellite stands farthest from the planet, when it is best seen, and its
// greatest elongations over some days: the satellites are sampled on a regular grid of instants
// and each maximum is refined by golden-section search.
#include <vector>

#include "data/reference_data.h"
#include "sky/night.h"
#include "sky/satellites_at.h"

namespace uf {

// One satellite at one instant (Julian Day, UT).
struct SatelliteMoment {
    double julianDay = 0;
    SatelliteOnSky place;
};

// Given the satellites' sky and the observing windows (at least one); returns for each satellite,
// in satellite order, the instant within the windows at which it is farthest from the planet's
// centre (sampled every 10 minutes, refined to a second).
std::array<SatelliteMoment, satelliteCount> farthestInWindows(SatelliteSky& sky,
                                                              const std::vector<TimeSpan>& windows);

// The best instant to see each satellite in the windows: among the instants whose separation is
// within `bestMarginArcsec` of its greatest in the windows, the one with Uranus highest.
inline constexpr double bestMarginArcsec = 0.3;

struct BestMoment {
    SatelliteMoment at;
    double uranusAltitudeDeg = 0;  // airless
};

// Given the satellites' sky, the sky above the site, the observing windows (at least one) and each
// satellite's
// farthest instant in them (farthestInWindows); returns each satellite's best instant. The
// separation is sampled every 5 minutes and the edges of the spans within the margin refined to a
// second; Uranus's altitude, which rises to its transit and falls after it, is compared at those
// edges and at any transit inside the spans.
std::array<BestMoment, satelliteCount> bestInWindows(
    SatelliteSky& sky, SiteSky& site, const std::vector<TimeSpan>& windows,
    const std::array<SatelliteMoment, satelliteCount>& farthest);

// A greatest elongation: a maximum of the satellite's separation from the planet's centre, at an
// end of the major axis of its apparent orbit.
struct Elongation {
    int satellite = 0;  // satellite index
    SatelliteMoment at;
};

// A satellite whose orbit is seen so nearly face on that its separation varies by less than
// faceOnVariation over an orbit: its maxima are then ill-defined.
inline constexpr double faceOnVariation = 0.05;

struct FaceOn {
    int satellite = 0;
    double leastArcsec = 0;  // over an orbit about the span's middle
    double greatestArcsec = 0;
};

struct Elongations {
    std::vector<Elongation> maxima;  // by satellite and then in time order
    std::vector<FaceOn> faceOn;      // by satellite
};

// Given the satellites' sky, their records (for the orbital periods) and a span of time; returns
// the greatest elongations of every satellite whose instants fall inside it (sampled every 20
// minutes, refined to a second), and instead of them those of the satellites seen nearly face on
// (the separation sampled over an orbit about the span's middle, or the whole span if longer).
Elongations greatestElongations(SatelliteSky& sky, const ReferenceData& data, const TimeSpan& span);

// Given a position angle, degrees; returns the side of the planet it points to, one of the eight
// directions N, NE, E, SE, S, SW, W, NW.
const char* sideOfPositionAngle(double positionAngleDeg);

}  // namespace uf
