#pragma once
// One night at a site: the Sun's setting, twilight and rising, Uranus's rising, transit and
// setting, and the observing windows, when the Sun is below the twilight altitude and Uranus
// above the minimum altitude. All instants are Julian Days in Universal Time.
#include <optional>
#include <vector>

#include "sky/sun_and_site.h"

namespace uf {

// An interval of time, Julian Days (UT), from <= to.
struct TimeSpan {
    double from = 0;
    double to = 0;
};

// Why a night has no observing window.
enum class NoWindow {
    none,              // there is at least one window
    midnightSun,       // the Sun does not set
    twilightAllNight,  // the Sun sets but does not go below the twilight altitude
    uranusTooLow,      // Uranus does not reach the minimum altitude at this site
    uranusInDaylight,  // Uranus is high enough only while the sky is light
};

// What a night is asked for.
struct NightQuestion {
    Site site;
    double localNoon = 0;              // Julian Day (UT) of mean noon at the site on the date
    double twilightAltitudeDeg = -12;  // the Sun's centre below this: dark enough
    double minAltitudeDeg = 20;        // Uranus above this: high enough
    // Rising and setting over a horizon lowered by the dip for the site's height (a site that
    // looks over the sea or a plain below it) instead of the sea-level horizon.
    bool horizonDip = false;
};

// Given the question; returns how far its horizon lies below the level, degrees: 0, or with
// horizonDip the dip for the site's height.
double horizonDipOf(const NightQuestion& question);

struct Night {
    // The Sun's upper transit on the date, its lower transit after it and its next upper
    // transit: the night runs from the first to the last.
    double sunNoon = 0;
    double sunMidnight = 0;
    double nextSunNoon = 0;
    double sunNoonAltitudeDeg = 0;
    double sunMidnightAltitudeDeg = 0;
    std::optional<double> sunset;         // upper limb, standard refraction (and dip if asked)
    std::optional<double> twilightEnd;    // centre at the twilight altitude, going down
    std::optional<double> twilightStart;  // centre at the twilight altitude, going up
    std::optional<double> sunrise;

    // Uranus's transit nearest the Sun's lower transit, and its rising before and setting after.
    double uranusTransit = 0;
    double uranusTransitAltitudeDeg = 0;  // airless altitude at transit
    double uranusLowestAltitudeDeg = 0;   // at the lower transits next to it, the lower of the two
    std::optional<double> uranusRise;
    std::optional<double> uranusSet;

    double sunElongationDeg = 0;  // Uranus from the Sun at the Sun's lower transit

    std::vector<TimeSpan> windows;  // in time order, none overlapping
    NoWindow noWindow = NoWindow::none;
};

// The sky at one instant, for an event of the satellites: dark enough with Uranus high enough
// (as in a window), or why not.
enum class SkyState { window, twilight, uranusLow, daylight };

// Given the question, the sky above its site and a Julian Day (UT); returns the sky then:
// daylight while the Sun's upper limb is above the horizon, twilight while its centre is above
// the twilight altitude, Uranus low while it is below the minimum altitude, else as in a window.
SkyState skyStateAt(const NightQuestion& question, SiteSky& sky, double julianDayUt);

// Given the question; returns the night. The Sun's altitude is taken to change in one sense
// between its transits, and Uranus's between its own, as they do away from the poles.
Night computeNight(const NightQuestion& question);

// The same, with the places taken from the sky above the question's site given (its track and
// contexts kept for the searches that follow: the satellites', the report's).
Night computeNight(const NightQuestion& question, SiteSky& sky);

}  // namespace uf
