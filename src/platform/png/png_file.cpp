#include "platform/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/atomic_file.h"

namespace uf {
namespace {

// libpng reports errors through this handler; the message is kept and control goes back to the
// setjmp point of the writer.
void pngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error != nullptr)
        *error = message;
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// What the libpng writer writes: an 8-bit picture of the colour type (with its palette when
// indexed) and a function that gives row y.
struct PngLayout {
    int width = 0;
    int height = 0;
    int colourType = PNG_COLOR_TYPE_RGB;
    const png_color* palette = nullptr;  // for PNG_COLOR_TYPE_PALETTE
    int paletteSize = 0;
    // Given the context, a row's index and a buffer of width bytes; returns the row's bytes.
    const png_byte* (*row)(const void* context, int y, png_byte* buffer) = nullptr;
    const void* context = nullptr;
};

// The libpng writer of both kinds of file, kept free of C++ objects with destructors because of
// longjmp; buffer holds width bytes.
bool writePngStream(std::FILE* file, const PngLayout& layout, png_byte* buffer,
                    std::string* error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, pngError, pngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width),
                 static_cast<png_uint_32>(layout.height), 8, layout.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout.palette != nullptr)
        png_set_PLTE(png, info, layout.palette, layout.paletteSize);
    png_write_info(png, info);
    for (int y = 0; y < layout.height; ++y)
        png_write_row(png, layout.row(layout.context, y, buffer));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Row y of the screen, each pixel its colour's index.
const png_byte* screenRow(const void* context, int y, png_byte* buffer) {
    const std::uint8_t* pixel =
        static_cast<const Raster*>(context)->data() + static_cast<std::size_t>(y) * screenWidth;
    for (int x = 0; x < screenWidth; ++x)
        buffer[x] = pixel[x] & 0x0F;  // always in the palette
    return buffer;
}

// Row y of an RGB picture, as it is.
const png_byte* rgbRow(const void* context, int y, png_byte*) {
    const auto* picture = static_cast<const RgbPicture*>(context);
    return picture->rgb.data() + static_cast<std::size_t>(y) * picture->width * 3;
}

}  // namespace

bool writePng(const std::string& path, const Raster& screen, std::string& error,
              const Palette& palette) {
    return writeFileAtomically(
        path,
        [&screen, &palette](std::FILE* file, std::string& reason) {
            reason = "libpng failed";
            png_color colours[16];
            for (int i = 0; i < 16; ++i) {
                colours[i].red = palette[i].red;
                colours[i].green = palette[i].green;
                colours[i].blue = palette[i].blue;
            }
            png_byte row[screenWidth];
            const PngLayout layout{screenWidth, screenHeight, PNG_COLOR_TYPE_PALETTE, colours, 16,
                                   screenRow,   &screen};
            return writePngStream(file, layout, row, &reason);
        },
        error);
}

bool writeRgbPng(const std::string& path, const RgbPicture& picture, std::string& error) {
    return writeFileAtomically(
        path,
        [&picture](std::FILE* file, std::string& reason) {
            reason = "the PNG cannot be written";
            const PngLayout layout{picture.width, picture.height, PNG_COLOR_TYPE_RGB, nullptr, 0,
                                   rgbRow,        &picture};
            return writePngStream(file, layout, nullptr, &reason);
        },
        error);
}

bool readPng(const std::string& path, Raster& screen, std::string& error, const Palette& palette) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        error = "cannot read " + path + ": " + image.message;
        return false;
    }
    // Known from the file's header, before any pixel is decoded. The loop below needs one RGB
    // triple for each element of screen.
    if (image.width != screenWidth || image.height != screenHeight) {
        error = path + " is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                ", not 640x480";
        png_image_free(&image);
        return false;
    }
    // Whatever the file's colour type, libpng converts it to three 8-bit values a pixel: 640 x 480
    // x 3 = 921600 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        error = "cannot read " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    for (std::size_t i = 0; i < screen.size(); ++i) {
        const png_byte* pixel = rgb.data() + 3 * i;
        // The first equal entry wins, so two palette entries of the same colour both read back as
        // the lower index.
        int found = -1;
        for (int c = 0; c < 16 && found < 0; ++c) {
            if (pixel[0] == palette[c].red && pixel[1] == palette[c].green &&
                pixel[2] == palette[c].blue) {
                found = c;
            }
        }
        if (found < 0) {
            // For i = 1000 the message names pixel (360, 1). The pixels before it are already
            // stored, so after this failure screen holds a mix of new and old contents.
            error = path + ": pixel (" + std::to_string(i % screenWidth) + ", " +
                    std::to_string(i / screenWidth) + ") has a colour outside the palette";
            return false;
        }
        screen[i] = static_cast<std::uint8_t>(found);
    }
    return true;
}

}  // namespace uf
