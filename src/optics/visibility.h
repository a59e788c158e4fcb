#pragma once
// What a telescope shows of a faint point beside a bright planet, for a visual observer at a dark
// site: the telescope's limiting magnitude, its resolution, and the verdict easy, hard or not for
// a satellite of given magnitude and separation from the planet.
//
// The model (references in the README):
// - the eye's threshold for a point source on a background of surface brightness B (nanolamberts)
//   is the illuminance I = c1 (1 + sqrt(c2 B))^2 foot-candles, with the night-vision constants
//   c1 = 10^-9.8, c2 = 10^-1.9, and a magnitude is -16.57 - 2.5 log10 I (Hecht 1947, as Schaefer
//   1990 and 1993 fit it to observers' reports);
// - through a telescope of aperture D at exit pupil p (no larger than the eye's pupil, 7 mm),
//   a star gains t (D / 7 mm)^2 in illuminance and the background is seen at t (p / 7 mm)^2 of
//   its surface brightness, t = 0.8 the optics' transmission (Schaefer 1990); a star image larger
//   than 900 arc seconds as the eye sees it (seeing disc x magnification) is no point to the eye,
//   and its threshold rises as the square root of that size (Schaefer 1990); the observer takes
//   the exit pupil from 0.5 to 7 mm that shows the faintest star;
// - the background is the dark sky (21.8 V magnitudes per square arc second) plus the planet's
//   light spread by the seeing: a Moffat (1969) profile of the seeing's full width at half
//   maximum and beta = 2.5, the exponent that fits star images with their wings;
// - "hard": the satellite at the threshold or brighter (glimpsed with averted vision, as the
//   reports of the threshold are made); "easy": a magnitude brighter than that, which direct
//   vision needs.
#include <string_view>

namespace uf {

// The planet's visual magnitude at 1 AU from the Sun and the observer, V(1,0) of the Explanatory
// Supplement to the Astronomical Almanac (1992), as the satellites' are taken from it.
inline constexpr double uranusMagnitudeAtUnitDistance = -7.19;

// The seeing when the settings give none: 2 arc seconds, full width at half maximum.
inline constexpr double defaultSeeingArcsec = 2;

enum class Visibility { easy, hard, notVisible };

// "easy", "hard", "not".
std::string_view visibilityWord(Visibility visibility);

// Dawes's limit (Dawes 1867): 4.56 arc seconds for an aperture of one inch, inversely as the
// aperture (mm).
double dawesLimitArcsec(double apertureMm);

// The surface brightness in nanolamberts of a V surface brightness in magnitudes per square arc
// second (Garstang 1986: 34.08 exp(20.7233 - 0.92104 mu)).
double nanolambertsOf(double magnitudesPerSquareArcsec);

// The faintest V magnitude of a point source the telescope (aperture mm) shows on a background of
// `backgroundNl` nanolamberts on the sky, with the seeing's full width (arc seconds), at the best
// exit pupil.
double limitingMagnitudeOn(double apertureMm, double seeingArcsec, double backgroundNl);

// The limiting magnitude on the dark sky alone.
double limitingMagnitude(double apertureMm, double seeingArcsec);

// The surface brightness in nanolamberts of the planet's light (its V magnitude) spread by the
// seeing, at `separationArcsec` from its centre.
double glareNanolamberts(double planetMagnitude, double seeingArcsec, double separationArcsec);

// The limiting magnitude at `separationArcsec` from the planet's centre: the dark sky and the
// planet's glare.
double limitingMagnitudeNear(double apertureMm, double seeingArcsec, double planetMagnitude,
                             double separationArcsec);

// The verdict for a satellite of V magnitude `magnitude` at `separationArcsec` from the centre of
// a planet of V magnitude `planetMagnitude` and radius `planetRadiusArcsec`: not on or behind the
// disc, nor for a number that is not one.
Visibility satelliteVisibility(double apertureMm, double seeingArcsec, double magnitude,
                               double separationArcsec, double planetMagnitude,
                               double planetRadiusArcsec);

}  // namespace uf
