#pragma once
// Earth and Uranus for the animation: VSOP87 evaluated at nodes a fixed number of days apart
// (Terrestrial Time) and interpolated between them, so that a pass costs about a hundred sines
// instead of the 24,000 of a direct evaluation (and a node's evaluation when one falls due).
#include <array>
#include <functional>
#include <memory>

#include "data/reference_data.h"
#include "ephemeris/precise_planet.h"
#include "geometry/vectors.h"
#include "sky/heliocentric.h"

namespace uf {

// One body's heliocentric position (AU, J2000.0 equator) from cached VSOP87 nodes, by the
// eight-point Lagrange polynomial through the nodes around the instant, of the position less a
// smooth reference that is added back at the instant. For the Earth the reference is its mean
// Kepler orbit and its monthly wobble about the Earth-Moon barycentre: what is left varies slowly.
class BodyTrack {
  public:
    // Given the body, the node spacing and a smooth function close to the body's position (AU,
    // J2000.0 equator, of the Julian Day of TT): the track interpolates the difference between
    // the theory and it, which varies slowly, and adds it back at the instant.
    BodyTrack(SolarSystemBody body, double spacingDays, std::function<Vec3(double)> reference);

    // Given a Julian Day of TT; returns the interpolated position.
    Vec3 at(double julianDayTT);

    // VSOP87 evaluations made so far.
    long long evaluations() const { return evaluations_; }

  private:
    struct Node {
        bool filled = false;
        long long index = 0;  // the node lies at index x spacing days
        Vec3 position;
    };
    const Vec3& node(long long index);

    SolarSystemBody body_;
    double spacing_;  // days between nodes
    std::function<Vec3(double)> reference_;
    std::array<Node, 16> nodes_{};  // slot index mod 16: the eight in use never collide
    long long evaluations_ = 0;
};

// The precise planet record for any instant, interpolated: the planet's direction within 0.0045"
// of precisePlanetAt over 1999-2050 (within 0.005" is what the tests hold it to). A record
// depends on its instant alone, not on the instants asked before it: the same in any order and
// at any step. Once the nodes about an instant are filled it costs a small part of the 24,000 sines
// of precisePlanetAt; filling them costs eight evaluations per body, so a direct evaluation is
// cheaper for a single instant or for instants many node spacings apart.
class PlanetTrack {
  public:
    PlanetTrack();

    // Given T (Julian centuries of UT from JD 2451545.0); returns the precise planet record.
    PrecisePlanet at(double T);

    // Given a Julian Day of TT; returns the Earth's heliocentric position (AU, J2000.0 equator),
    // within 3e-7 AU (0.06" in the Sun's direction) of heliocentricEquatorial over 1999-2050.
    Vec3 earthAt(double julianDayTT) { return earth_.at(julianDayTT); }

    // VSOP87 evaluations of Earth and Uranus made so far.
    long long evaluations() const { return earth_.evaluations() + uranus_.evaluations(); }

  private:
    std::shared_ptr<const ReferenceData> data_;  // the mean elements of the references
    BodyTrack earth_;
    BodyTrack uranus_;
};

}  // namespace uf
