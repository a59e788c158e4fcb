#pragma once
// The Moon in one night at a site: its rising and setting, how much of the observing windows it
// is above the horizon, its phase and its distance from Uranus.
#include <optional>
#include <vector>

#include "sky/night.h"

namespace uf {

struct MoonNight {
    // The first rising and setting of its upper limb over the horizon of the night (standard
    // refraction, and the dip if asked) between the Sun's transit and its next one.
    std::optional<double> rise;
    std::optional<double> set;
    bool upAtStart = false;      // above the horizon at the Sun's transit that begins the night
    std::vector<TimeSpan> up;    // above the horizon, within the night, in time order
    double upInWindowsDays = 0;  // of the observing windows' time
    double windowsDays = 0;      // the observing windows' length together
    // At the middle of the longest window (the Sun's lower transit when there is none).
    double middle = 0;
    double illuminatedFraction = 0;
    double fromUranusDeg = 0;  // seen from the site
    HorizontalPlace place;     // airless altitude and azimuth
};

// Given the question and its night; returns the Moon's night. Its altitude is sampled every
// 10 minutes from the Sun's transit to the next and each crossing refined to half a second.
MoonNight moonOfNight(const NightQuestion& question, const Night& night);

}  // namespace uf
