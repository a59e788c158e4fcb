// The satellite theory: periodic series in the manner of GUST86, cut to 3 mean-longitude, 5
// eccentricity and 2 inclination terms per satellite, with GUST86's epoch (JD 2444239.5) and
// pole. The series give each orbit in the theory's planet equator; the orbit is placed with
// Kepler's equation, turned onto the mean equator and equinox of B1950 and put through the
// precession step; then it is carried into the planet frame and the sky frame.
//
// Reference:
//    Laskar, J. & Jacobson, R.A., 1987, GUST86: an analytical ephemeris of the Uranian
//    satellites, Astron. Astrophys. 188, 212-224.
#include "ephemeris/satellite_theory.h"

#include <cmath>

#include "data/constants.h"
#include "geometry/rotations.h"

namespace uf {
namespace {

// Julian Day of the theory's epoch, t = 0.
constexpr double theoryEpochJulianDay = 2444239.5;

// Rotation by phi about the z axis: rows (c, -s, 0), (s, c, 0), (0, 0, 1).
Mat3 rotationZ(double phi) {
    Mat3 r;
    r.m[0][0] = std::cos(phi);
    r.m[0][1] = -std::sin(phi);
    r.m[1][0] = std::sin(phi);
    r.m[1][1] = std::cos(phi);
    r.m[2][2] = 1;
    return r;
}

// Rotation by phi about the x axis: rows (1, 0, 0), (0, c, -s), (0, s, c).
Mat3 rotationX(double phi) {
    Mat3 r;
    r.m[0][0] = 1;
    r.m[1][1] = std::cos(phi);
    r.m[1][2] = -std::sin(phi);
    r.m[2][1] = std::sin(phi);
    r.m[2][2] = std::cos(phi);
    return r;
}

// The fixed matrices of the theory, built once; the numbers are those of every fresh build.
// The theory's planet equator to the mean equator and equinox of B1950 is nodeTurn x
// equatorTilt; the extra pi in the tilt makes the frame's z axis the reverse of
// (theoryPoleRA, theoryPoleDec), the pole about which the satellites revolve counter-clockwise.
struct TheoryFrames {
    Mat3 equatorTilt;  // Rx(B + pi), B = pi/2 - theoryPoleDec: tilts the planet's equator
    Mat3 nodeTurn;     // Rz(A), A = pi/2 + theoryPoleRA: turns it to the theory pole's node
    Mat3 precession;   // precessionMatrix(-0.5): mean equator and equinox of J2000 to those of
                       // 1950 (T = -0.5), applied as it stands
    Mat3 pole;         // poleMatrix(): mean equator and equinox of J2000 to the planet frame
};

const TheoryFrames& theoryFrames() {
    static const TheoryFrames frames{rotationX((chartPi / 2 - theoryPoleDec) + chartPi),
                                     rotationZ(chartPi / 2 + theoryPoleRA), precessionMatrix(-0.5),
                                     poleMatrix()};
    return frames;
}

// Given the terms of an eccentricity or inclination series and t (days); returns the sums
// (A cos a + ..., sin a A + ...) with a = wrapTwoPi(2 pi f t + phase), f in cycles per day,
// added term by term.
template <std::size_t count>
Pair periodicVector(const std::array<VectorTerm, count>& terms, double t) {
    Pair sum;
    for (const VectorTerm& term : terms) {
        const double a = wrapTwoPi(((term.cyclesPerDay * 2) * chartPi) * t + term.phase);
        sum.x = term.amplitude * std::cos(a) + sum.x;
        sum.y = std::sin(a) * term.amplitude + sum.y;
    }
    return sum;
}

}  // namespace

// Given T and the light time (Julian centuries); returns the theory's time t in days since
// JD 2444239.5 at the instant the light now arriving left the planet.
double satelliteDays(double T, double lightTime) {
    const double julianDay = (T - lightTime) * 36525 + 2451545;
    return julianDay + (-theoryEpochJulianDay);
}

// Given one satellite's record and t (days since JD 2444239.5); returns its position relative to
// the planet's centre in arc seconds at 1 AU: the orbit in the mean equator and equinox of B1950
// after the precession step (precessionMatrix(-0.5) as it stands), which the planet frame then
// takes as the mean equator and equinox of J2000.
Vec3 satelliteVector(const SatelliteRecord& satellite, double t) {
    return satelliteVectorRead(satellite, t, TheoryReading{false, false, satellite.orbitSize});
}

// Given one satellite's record, t (days since JD 2444239.5) and the reading of the theory;
// returns the position relative to the planet's centre in arc seconds at 1 AU, as satelliteVector
// describes it (in J2000 when the precession step is transposed).
Vec3 satelliteVectorRead(const SatelliteRecord& satellite, double t, const TheoryReading& reading) {
    // Mean longitude; as the chart reads them, these rates are radians per day; the corrected
    // reading takes the same numbers as cycles per day.
    double longitude = satellite.meanLongitudeAtEpoch + satellite.meanMotion * t;
    for (const LongitudeTerm& term : satellite.longitudeTerms) {
        const double argument = reading.longitudeInCycles
                                    ? ((term.radiansPerDay * 2) * chartPi) * t + term.phase
                                    : term.radiansPerDay * t + term.phase;
        longitude = term.amplitude * std::sin(argument) + longitude;
    }
    longitude = wrapTwoPi(longitude);

    // Eccentricity vector (k, h), and inclination vector (q, p) in shares of the sine of half
    // the inclination.
    const Pair eccentricityVector = periodicVector(satellite.eccentricityTerms, t);
    const double k = eccentricityVector.x;
    const double h = eccentricityVector.y;
    const Pair inclinationVector = periodicVector(satellite.inclinationTerms, t);
    const double q = inclinationVector.x;
    const double p = inclinationVector.y;

    const double periapsis = toPolar(k, h).angle;
    const double e = std::cos(periapsis) != 0 ? k / std::cos(periapsis) : h / std::sin(periapsis);
    const double node = toPolar(q, p).angle;
    const double halfSine = std::cos(node) != 0 ? q / std::cos(node) : p / std::sin(node);
    const double inclination = 2 * arcSin(halfSine);

    const double meanAnomaly = longitude - periapsis;
    const double eccentricAnomaly = solveKepler(meanAnomaly, e);

    // The orbit in the theory's planet equator, then turned onto the mean equator and equinox of
    // B1950 by two plain rotations (no spherical-triangle branch to lose), then the precession
    // step.
    const TheoryFrames& frames = theoryFrames();
    Vec3 r =
        orbitToVector(reading.orbitSize, e, eccentricAnomaly, periapsis - node, node, inclination);
    r = mulMatVec(frames.equatorTilt, r, false);
    r = mulMatVec(frames.nodeTurn, r, false);
    return mulMatVec(frames.precession, r, reading.precessionTransposed);
}

namespace {

// The sky projection with the sky matrix of the instant already built: planet frame, sky frame,
// then the chart axes.
ChartOffset projectWithSky(const Vec3& v, const Mat3& sky, double poleAngle, std::int16_t southUp) {
    const Vec3 w = mulMatVec(theoryFrames().pole, v, false);
    const Vec3 u = mulMatVec(sky, w, false);
    const Polar onSky = toPolar(u.y, u.z);
    double angle = onSky.angle + poleAngle;
    if (southUp == 1) {
        angle = angle - chartPi;
    }
    const Pair turned = fromPolar(onSky.radius, angle);
    ChartOffset offset;
    offset.depth = u.x / uranusSemiDiameter;
    offset.x = turned.x / uranusSemiDiameter;
    offset.y = turned.y / uranusSemiDiameter;
    return offset;
}

}  // namespace

// Given a satelliteVector result, the planet geometry of the instant and southUp (1: south up);
// returns the offsets across and up the chart and the depth toward the observer, in planet
// equatorial radii.
ChartOffset projectOnSky(const Vec3& v, const PlanetGeometry& planet, std::int16_t southUp) {
    return projectWithSky(v, skyMatrix(planet.subEarthLongitude, planet.subEarthLatitude),
                          planet.poleAngle, southUp);
}

// Given the tables, the stored planet geometry, T (Julian centuries) and southUp; returns the
// five satellites' offsets in satellite order, at T less the light time.
std::array<ChartOffset, satelliteCount> computeSatelliteOffsets(const ReferenceData& data,
                                                                const PlanetGeometry& planet,
                                                                double T, std::int16_t southUp) {
    const double t = satelliteDays(T, planet.lightTime);
    // The sky matrix is the same for the five satellites of one instant.
    const Mat3 sky = skyMatrix(planet.subEarthLongitude, planet.subEarthLatitude);
    std::array<ChartOffset, satelliteCount> offsets{};
    for (int i = 0; i < satelliteCount; ++i) {
        offsets[i] =
            projectWithSky(satelliteVector(data.satellites[i], t), sky, planet.poleAngle, southUp);
    }
    return offsets;
}

}  // namespace uf
