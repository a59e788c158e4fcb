// Fuzzer: the JPEG reader of identify's photographs on any bytes: it returns a photograph whose
// pixels fill its width and height, or one line of error, and never reads or writes out of bounds.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_failure.h"
#include "platform/photo/photo.h"
#include "platform/photo/photo_wcs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::optional<uf::Photo> photo = uf::readJpegPhoto({data, size}, error);
    if (photo) {
        if (photo->width < 1 || photo->height < 1 ||
            photo->pixels.size() != static_cast<std::size_t>(photo->width) * photo->height)
            uf::fuzz::failure("photo_jpeg", "a photograph whose pixels do not fill it");
    } else if (error.empty() || error.find('\n') != std::string::npos) {
        uf::fuzz::failure("photo_jpeg", "a refusal without one line of reason");
    }

    return 0;
}
