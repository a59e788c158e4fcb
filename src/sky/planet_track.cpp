// Cached VSOP87 nodes and eight-point Lagrange interpolation between them.
#include "sky/planet_track.h"

#include <cmath>
#include <memory>
#include <utility>

#include "data/constants.h"
#include "ephemeris/planet_geometry.h"
#include "geometry/rotations.h"
#include "sky/lunar_wobble.h"
#include "sky/planet_place.h"

namespace uf {
namespace {

// Node spacings, days. Over 1999-2040 these keep the planet's direction within 0.0045" of the
// direct evaluation (0.014" with 48 days for the Earth, 0.005" with 64 for Uranus), at one
// Earth evaluation every 32 days and one of Uranus every 56.
constexpr double earthSpacingDays = 32;
constexpr double uranusSpacingDays = 56;
// The eight nodes run from three before the instant's interval to four after its start.
constexpr int firstNode = -3;
constexpr int nodeCount = 8;
// Node indices stay well inside long long (and the instants far beyond any date of the theory).
constexpr double maxNodeIndex = 1e15;

// 1 / prod_{j != m} (m - j) for the nodes m = firstNode ... firstNode + nodeCount - 1.
constexpr std::array<double, nodeCount> lagrangeInverses = [] {
    std::array<double, nodeCount> result{};
    for (int m = 0; m < nodeCount; ++m) {
        double product = 1;
        for (int j = 0; j < nodeCount; ++j) {
            if (j != m)
                product = product * (m - j);
        }
        result[m] = 1 / product;
    }
    return result;
}();

}  // namespace

BodyTrack::BodyTrack(SolarSystemBody body, double spacingDays,
                     std::function<Vec3(double)> reference)
    : body_(body), spacing_(spacingDays), reference_(std::move(reference)) {}

const Vec3& BodyTrack::node(long long index) {
    const long long slots = static_cast<long long>(nodes_.size());
    Node& slot = nodes_[static_cast<std::size_t>(((index % slots) + slots) % slots)];
    if (!slot.filled || slot.index != index) {
        const double julianDayTT = static_cast<double>(index) * spacing_;
        slot.filled = true;
        slot.index = index;
        const Vec3 p = heliocentricEquatorial(body_, julianDayTT);
        const Vec3 r = reference_(julianDayTT);
        slot.position = {p.x - r.x, p.y - r.y, p.z - r.z};
        evaluations_ += 1;
    }
    return slot.position;
}

// Given the instant; returns the sum over the eight nodes k - 3 ... k + 4 around it (k the node
// at or before it) of the position times the Lagrange weight prod_{j != m} (u - j) / (m - j),
// with u the instant's place between nodes k and k + 1; for the Earth plus its wobble about the
// barycentre at the instant.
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
    // The products of (u - j) over the nodes before m and after m, without a division.
    std::array<double, nodeCount> before{};
    std::array<double, nodeCount> after{};
    before[0] = 1;
    after[nodeCount - 1] = 1;
    for (int m = 1; m < nodeCount; ++m) {
        before[m] = before[m - 1] * (u - (firstNode + m - 1));
        after[nodeCount - 1 - m] = after[nodeCount - m] * (u - (firstNode + nodeCount - m));
    }
    Vec3 sum;
    for (int m = 0; m < nodeCount; ++m) {
        const double weight = before[m] * after[m] * lagrangeInverses[m];
        const Vec3& p = node(k + firstNode + m);
        sum = {sum.x + weight * p.x, sum.y + weight * p.y, sum.z + weight * p.z};
    }
    const Vec3 r = reference_(julianDayTT);
    return {sum.x + r.x, sum.y + r.y, sum.z + r.z};
}

namespace {

// The planet's mean Kepler orbit (the chart's own elements) on the J2000.0 equator, AU.
Vec3 meanOrbit(const ReferenceData& data, int planet, double julianDayTT) {
    return eclipticToEquatorial(
        heliocentricPosition(data, planet, (julianDayTT - julianDayJ2000) / daysPerCentury));
}

}  // namespace

PlanetTrack::PlanetTrack()
    : data_(std::make_shared<const ReferenceData>(loadReferenceData())),
      earth_(SolarSystemBody::earth, earthSpacingDays,
             [data = data_](double jd) {
                 const Vec3 k = meanOrbit(*data, earthIndex, jd);
                 const Vec3 w = earthAboutBarycentre(jd);
                 return Vec3{k.x + w.x, k.y + w.y, k.z + w.z};
             }),
      // Uranus's mean orbit would take nothing that limits its nodes' spacing away.
      uranus_(SolarSystemBody::uranus, uranusSpacingDays, [](double) { return Vec3{}; }) {}

PrecisePlanet PlanetTrack::at(double T) {
    const double julianDayTT = julianDayTTOf(T);
    const Vec3 earth = earth_.at(julianDayTT);
    return precisePlanetOf(
        planetVectorsOf(julianDayTT, earth, [this](double jd) { return uranus_.at(jd); }));
}

}  // namespace uf
