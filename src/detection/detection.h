#pragma once
// Sources in a photograph of Uranus: the planet (its saturated core and centre), its light taken
// off by subtracting the image turned 180 degrees about the planet (its azimuthal median profile
// where the turned image leaves the frame), diffraction spikes masked where they are not
// cancelled, then background, extraction and windowed centroids by SEP, with flags for hot
// pixels, blends and sources in the glare.
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace uf {

// A grey image: pixel (x, y) is pixels[y * width + x], NaN where there is no value.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::span<const float> pixels;
};

// Flags of a source (bits).
enum SourceFlag : unsigned {
    sourceHotPixel = 1,  // narrower than the point spread: a hot pixel or a cosmic ray
    sourceBlend = 2,     // split from a blend of sources
    sourceInGlare = 4,   // within the planet's glare, where its light was taken off
    sourceAtEdge = 8,    // touches the edge of the image or a pixel without a value
};

struct DetectedSource {
    double x = 0;  // windowed centroid, pixels along the stored axes
    double y = 0;
    double flux = 0;  // in an aperture of 1.5 FWHM radius, the image's units above the sky
    double snr = 0;   // that flux over its noise
    unsigned flags = 0;
};

struct PlanetInImage {
    double x = 0;  // the centre, pixels along the stored axes
    double y = 0;
    double coreRadius = 0;   // radius of the bright (saturated) core, pixels
    double glareRadius = 0;  // radius out to which its light was taken off, pixels
    bool saturated = false;
    // Its light above the sky within twice the core's radius and 4 pixels more (of a saturated
    // planet, less than it had).
    double flux = 0;
};

// Where the planet is sought: within radius pixels of (x, y), pixels along the stored axes.
struct PlanetSeed {
    double x = 0;
    double y = 0;
    double radius = 0;
};

struct Detection {
    bool found = false;  // false: no planet (problem says why)
    std::string problem;
    PlanetInImage planet;
    std::vector<DetectedSource> sources;  // brightest first, the planet not among them
    double fwhm = 0;                      // of the point spread, pixels
    double backgroundRms = 0;             // of the sky away from the planet
    // Whether the planet's azimuthal median profile was taken off somewhere in the glare (where
    // the image turned about the planet leaves the frame or has no value).
    bool profileUsed = false;
    // The directions of the diffraction spikes found, radians from the +x axis toward +y.
    std::vector<double> spikeAngles;
    // Other bright compact things that could be the planet, brightest first (at most three),
    // each a seed for another detection.
    std::vector<PlanetSeed> otherCandidates;
    // The threshold sources were sought above, times the noise: 2, or more in a crowded field
    // (crowdedCount sources above 2, more than detectionSourceLimit; 0 when not crowded).
    double thresholdSigma = 2;
    int crowdedCount = 0;
};

// The most sources sought at the first threshold: beyond them the threshold is raised.
inline constexpr int detectionSourceLimit = 20000;

// Given a grey image with the planet in it; returns the planet and the other sources. The
// planet is the brightest thing in the image (sums of 8x8 pixels), or near the seed when one is
// given. Sources within the planet's core are not sought.
Detection detectSources(const GreyImage& image, const std::optional<PlanetSeed>& seed = {});

// SEP's background and extraction alone over the whole image, as detectSources has them, for
// measuring what the rest costs; returns the number of sources.
int extractOnly(const GreyImage& image);

}  // namespace uf
