// Cached VSOP87 nodes and six-point Lagrange interpolation between them.
#include "sky/planet_track.h"

#include <cmath>

#include "sky/planet_place.h"

namespace uf {
namespace {

// Node spacings, days. Over 1999-2040 these keep the planet's direction within 0.004" of the
// direct evaluation (0.06" with 8 days for the Earth, whose VSOP87 position carries the monthly
// wobble about the Earth-Moon barycentre), at one Earth evaluation every 4 days and one of
// Uranus every 32.
constexpr double earthSpacingDays = 4;
constexpr double uranusSpacingDays = 32;
// The six nodes run from two before the instant's interval to three after its start.
constexpr int firstNode = -2;
constexpr int nodeCount = 6;
// Node indices stay well inside long long (and the instants far beyond any date of the theory).
constexpr double maxNodeIndex = 1e15;

}  // namespace

BodyTrack::BodyTrack(SolarSystemBody body, double spacingDays)
    : body_(body), spacing_(spacingDays) {}

const Vec3& BodyTrack::node(long long index) {
    Node& slot = nodes_[static_cast<std::size_t>(((index % 8) + 8) % 8)];
    if (!slot.filled || slot.index != index) {
        slot.filled = true;
        slot.index = index;
        slot.position = heliocentricEquatorial(body_, static_cast<double>(index) * spacing_);
        evaluations_ += 1;
    }
    return slot.position;
}

// Given the instant; returns the sum over the six nodes k - 2 ... k + 3 around it (k the node at
// or before it) of the position times the Lagrange weight prod_{j != m} (u - j) / (m - j), with
// u the instant's place between nodes k and k + 1.
Vec3 BodyTrack::at(double julianDayTT) {
    const double place = julianDayTT / spacing_;
    if (!(std::fabs(place) < maxNodeIndex)) {
        // Beyond any node index (or not a number): the theory itself, whatever it gives there.
        evaluations_ += 1;
        return heliocentricEquatorial(body_, julianDayTT);
    }
    const double below = std::floor(place);
    const double u = place - below;
    const auto k = static_cast<long long>(below);
    Vec3 sum;
    for (int m = firstNode; m < firstNode + nodeCount; ++m) {
        double weight = 1;
        for (int j = firstNode; j < firstNode + nodeCount; ++j) {
            if (j != m) {
                weight = weight * ((u - j) / (m - j));
            }
        }
        const Vec3& p = node(k + m);
        sum = {sum.x + weight * p.x, sum.y + weight * p.y, sum.z + weight * p.z};
    }
    return sum;
}

PlanetTrack::PlanetTrack()
    : earth_(SolarSystemBody::earth, earthSpacingDays),
      uranus_(SolarSystemBody::uranus, uranusSpacingDays) {}

PrecisePlanet PlanetTrack::at(double T) {
    const double julianDayTT = julianDayTTOf(T);
    const Vec3 earth = earth_.at(julianDayTT);
    return precisePlanetOf(
        planetVectorsOf(julianDayTT, earth, [this](double jd) { return uranus_.at(jd); }));
}

}  // namespace uf
