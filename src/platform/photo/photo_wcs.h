#pragma once
// The world coordinate system of a FITS photograph (TAN, with SIP distortion), through wcslib.
#include <memory>
#include <optional>
#include <string>

namespace uf {

struct SkyPlace {
    double raDeg = 0;   // right ascension, degrees, in the frame of the header (ICRS for RADESYS
    double decDeg = 0;  // ICRS or absent, FK5 J2000 otherwise; the two within 0.02")
};

struct PhotoPixel {
    double x = 0;  // 0-based along the stored axes: FITS pixel (1, 1) is (0, 0)
    double y = 0;
};

// A celestial WCS read from a FITS header. Not copyable (wcslib's record owns memory).
class PhotoWcs {
  public:
    // Given the header as 80-column cards; returns the first celestial WCS it holds, or nullopt
    // (with the reason in error, empty when the header has no WCS at all).
    static std::unique_ptr<PhotoWcs> fromHeader(const std::string& header, std::string& error);
    ~PhotoWcs();
    PhotoWcs(const PhotoWcs&) = delete;
    PhotoWcs& operator=(const PhotoWcs&) = delete;

    // The pixel of a place, or nullopt where the projection has none.
    std::optional<PhotoPixel> pixelOf(const SkyPlace& place) const;
    // The place of a pixel, or nullopt where the projection has none.
    std::optional<SkyPlace> placeOf(const PhotoPixel& pixel) const;

  private:
    PhotoWcs() = default;
    struct Record;
    std::unique_ptr<Record> record_;
};

}  // namespace uf
