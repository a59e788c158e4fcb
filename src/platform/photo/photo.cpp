#include "platform/photo/photo.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace uf {

bool photoSizeAllowed(std::int64_t width, std::int64_t height, std::int64_t planes,
                      std::string& error) {
    if (width < 1 || height < 1 || planes < 1) {
        error = "the image has no pixels";
        return false;
    }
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
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    if (!file) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) {
        if (static_cast<std::int64_t>(bytes.size() + got) > photoMaxFileBytes) {
            error = path + ": the file is larger than 2 GiB";
            return std::nullopt;
        }
        bytes.insert(bytes.end(), block, block + got);
    }
    if (std::ferror(file.get())) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::optional<Photo> photo = readPhoto(bytes, error);
    if (!photo)
        error = path + ": " + error;
    return photo;
}

}  // namespace uf
