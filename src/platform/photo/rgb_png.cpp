/*
 * Writes an RgbPicture as an 8-bit RGB PNG. writeRgbPng hands writeFileAtomically a function that
 * gets the open file, and writeRows streams the picture into it row by row. A libpng error jumps
 * back to the setjmp in writeRows, which frees the structs and returns false, with the message
 * left in the caller's string.
 */
#include "platform/photo/rgb_png.h"

#include <png.h>

#include <csetjmp>

#include "platform/atomic_file.h"

namespace uf {
namespace {

void pngFail(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void pngQuiet(png_structp, png_const_charp) {}

// The libpng part, free of objects with destructors because of longjmp.
bool writeRows(std::FILE* file, const RgbPicture& picture, std::string* error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, pngFail, pngQuiet);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // rgb must hold width * height * 3 bytes: at width 100, row 2 starts at byte 600.
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.rgb.data() + static_cast<std::size_t>(y) * picture.width * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writeRgbPng(const std::string& path, const RgbPicture& picture, std::string& error) {
    return writeFileAtomically(
        path,
        [&](std::FILE* file, std::string& reason) {
            // Stands when libpng fails without a message; pngFail overwrites it otherwise.
            reason = "the PNG cannot be written";
            return writeRows(file, picture, &reason);
        },
        error);
}

}  // namespace uf
