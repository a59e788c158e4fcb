#pragma once
// The photograph as a PNG with what was found: stretched, each satellite circled and named (a
// leader line to a name that must stand off), its predicted place marked, the satellites
// predicted but not found named there in a dimmer colour, an enlarged inset of the planet's
// surroundings when the satellites crowd it, a caption block, N and E arrows and a scale bar of
// 10 arc seconds (or more).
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
    // Each satellite's predicted pixel, its name and whether a source was named it: those not
    // found are named at their place in a dimmer colour.
    struct Predicted {
        double x = 0, y = 0;
        std::string name;
        bool found = false;
    };
    std::vector<Predicted> predicted;
    std::vector<std::string> caption;  // lines of the caption block, top left
};

// Writes the picture to path (PNG, RGB), shown as the file shows it (FITS rows going up unless
// its ROWORDER says otherwise). Returns false with a message in error.
bool writeAnnotatedPhoto(const std::string& path, const AnnotatedPhoto& photo, std::string& error);

}  // namespace uf
