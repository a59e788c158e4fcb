#pragma once
// Photographs read from files: FITS (cfitsio), PNG (libpng), JPEG (libjpeg-turbo) and TIFF
// (libtiff), as one grey image of floats with what the file tells of the instant, the exposure
// and the optics. The only place that knows these formats.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace uf {

// The largest image read: 100 million pixels (after colour planes are summed and Bayer cells
// joined), each side at most 65536 pixels. Larger files are refused before their pixels are read.
inline constexpr std::int64_t photoMaxPixels = 100'000'000;
inline constexpr std::int64_t photoMaxSide = 65536;
// The most pixels a compressed file (PNG, JPEG, TIFF) may claim per byte of its own: beyond any
// real compression, so that a small damaged file cannot ask for a large image.
inline constexpr std::int64_t photoMaxPixelsPerByte = 2000;
// The largest file read, bytes.
inline constexpr std::int64_t photoMaxFileBytes = std::int64_t{1} << 31;

// A photograph as a grey image. Pixel (x, y) is pixels[y * width + x]; x and y count from 0 along
// the file's stored axes (FITS pixel (1, 1) is (0, 0); the top row of a PNG, JPEG or TIFF is row
// 0). A Bayer image is read as 2x2 cells (cellSize 2): cell (x, y) covers stored pixels 2x to
// 2x + 1 and 2y to 2y + 1, so the stored pixel of a cell place p is cellSize * p + 0.5 * (cellSize
// - 1).
struct Photo {
    int width = 0;
    int height = 0;
    std::vector<float> pixels;  // the summed colour planes; NaN where the file has no value
    double saturation = 0;  // the largest value: of the format (PNG, JPEG, TIFF integers), or held
    int cellSize = 1;       // 2 for a Bayer image read as 2x2 cells
    bool firstRowAtTop = true;  // how the image is shown: FITS rows go up unless ROWORDER
    std::string format;         // "FITS", "PNG", "JPEG", "TIFF"
    // The instant, Julian Day (UT), as the file gives it: the start of the exposure, or its
    // middle (DATE-AVG), each when known.
    std::optional<double> startJulianDayUt;
    std::optional<double> middleJulianDayUt;
    // Why the file's date keywords give no instant, naming the keyword and its value ("DATE-OBS
    // '2026-12-22T25:00:00' is not a date ..."); empty when they give one or there are none.
    std::string timeProblem;
    std::optional<double> exposureSeconds;  // EXPTIME or EXPOSURE
    std::optional<double> focalLengthMm;    // FOCALLEN
    std::optional<double> pixelSizeUm;      // XPIXSZ (of a binned pixel, as the header says)
    std::string wcsHeader;                  // the FITS header as 80-column cards (FITS only)
};

// Reads a photograph from the bytes of a file of any of the four formats, known by their first
// bytes. Returns nullopt with a one-line reason in error for anything else, a damaged or
// truncated file, or an image beyond the limits above.
std::optional<Photo> readPhoto(std::span<const std::uint8_t> bytes, std::string& error);

// Reads the file at path as readPhoto does.
std::optional<Photo> readPhotoFile(const std::string& path, std::string& error);

// The readers of each format, on the bytes of a file (readPhoto picks one).
std::optional<Photo> readFitsPhoto(std::span<const std::uint8_t> bytes, std::string& error);
std::optional<Photo> readPngPhoto(std::span<const std::uint8_t> bytes, std::string& error);
std::optional<Photo> readJpegPhoto(std::span<const std::uint8_t> bytes, std::string& error);
std::optional<Photo> readTiffPhoto(std::span<const std::uint8_t> bytes, std::string& error);

// Whether width x height (times planes) is within the limits above; sets error when not.
bool photoSizeAllowed(std::int64_t width, std::int64_t height, std::int64_t planes,
                      std::string& error);

}  // namespace uf
