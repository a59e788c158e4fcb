#pragma once
// The photograph as a PNG with what was found: stretched, each satellite circled and named, its
// predicted place marked, N and E arrows and a scale bar of 10 arc seconds (or more).
#include <string>
#include <utility>
#include <vector>

#include "detection/detection.h"
#include "identify/identify.h"
#include "platform/photo/photo.h"

namespace uf {

struct AnnotatedPhoto {
    AnnotatedPhoto(const Photo& p, const Detection& d, std::size_t count)
        : photo(p), detection(d), names(count) {}
    const Photo& photo;
    const Detection& detection;
    std::vector<std::string> names;  // per source: empty, a satellite's name, or "star"
    std::optional<PixelSkyMap> map;  // pixels (of the grey image) to the sky, when known
    std::vector<std::pair<double, double>> predicted;  // the satellites' predicted pixels
};

// Writes the picture to path (PNG, RGB), shown as the file shows it (FITS rows going up unless
// its ROWORDER says otherwise). Returns false with a message in error.
bool writeAnnotatedPhoto(const std::string& path, const AnnotatedPhoto& photo, std::string& error);

}  // namespace uf
