/*
 * Picks a decoder for an image from its leading bytes, never from its file name. The path version
 * loads the whole file into memory, hands a view of it to the byte version and puts the path
 * before any decoding error. A separate check holds dimensions to the shared limits.
 */
#include "platform/photo/photo.h"

#include <cerrno>
#include <cstring>

#include "platform/input_file.h"

namespace uf {

bool photoSizeAllowed(std::int64_t width, std::int64_t height, std::int64_t planes,
                      std::string& error) {
    if (width < 1 || height < 1 || planes < 1) {
        error = "the image has no pixels";
        return false;
    }
    // The side limits come first, so the product is at most 65536 * 65536 and cannot overflow 64
    // bits. Planes don't count towards the area: 10000 x 10000 with 3 planes passes, 10001 x 10000
    // with one does not.
    if (width > photoMaxSide || height > photoMaxSide || planes > 4 ||
        width * height > photoMaxPixels) {
        error = "the image is " + std::to_string(width) + " x " + std::to_string(height) +
                (planes > 1 ? " x " + std::to_string(planes) : std::string()) +
                " pixels, more than the 100 million pixels (65536 a side, 4 planes) read";
        return false;
    }
    return true;
}

std::optional<Photo> readPhoto(std::span<const std::uint8_t> bytes, std::string& error) {
    // The length is passed explicitly because the TIFF signatures contain a zero byte, where a
    // string comparison would stop.
    auto starts = [&](const char* magic, std::size_t length) {
        return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
    };
    if (starts("SIMPLE  =", 9))
        return readFitsPhoto(bytes, error);
    if (starts("\x89PNG\r\n\x1a\n", 8))
        return readPngPhoto(bytes, error);
    if (starts("\xff\xd8\xff", 3))
        return readJpegPhoto(bytes, error);
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        return readTiffPhoto(bytes, error);
    error = "not a FITS, PNG, JPEG or TIFF file";
    return std::nullopt;
}

std::optional<Photo> readPhotoFile(const std::string& path, std::string& error) {
    // A regular file only, opened without waiting: a FIFO with no writer or a device without end
    // (/dev/zero) is refused at once, as the other readers of files refuse them.
    std::string text, reason;
    const InputFileRead read =
        readInputFile(path, static_cast<std::size_t>(photoMaxFileBytes), text, reason);
    if (read != InputFileRead::read) {
        error = "cannot read " + path + ": " +
                (read == InputFileRead::absent ? std::string(std::strerror(ENOENT)) : reason);
        return std::nullopt;
    }
    // A view, not a copy: text must outlive the decoding below.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    std::optional<Photo> photo = readPhoto(bytes, error);
    if (!photo)
        error = path + ": " + error;
    return photo;
}

}  // namespace uf
