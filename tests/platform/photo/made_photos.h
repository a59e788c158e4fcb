#pragma once
// Photographs made for the tests by the libraries that write them: tile-compressed FITS images
// (cfitsio's own compression, as fpack writes them) and progressive JPEGs (libjpeg), so that
// damaged and hostile variants can be made from them in the tests instead of being committed.
#include <fitsio.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace uf::test {

// A sky of width x height pixels: a level of 1000, noise of a few counts and a few stars, as
// integers (fixed by the seed).
inline std::vector<int> skyPixels(int width, int height, unsigned seed = 7) {
    std::vector<int> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        pixels[i] = 1000 + static_cast<int>((seed >> 16) % 17);
    }
    for (int star = 0; star < 5; ++star) {
        const int cx = (star * 37 + 11) % width, cy = (star * 23 + 5) % height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                pixels[static_cast<std::size_t>(y) * width + x] +=
                    static_cast<int>(3000 * std::exp(-r2 / 3));
            }
    }
    return pixels;
}

// A FITS file holding skyPixels as an image of the given BITPIX (8, 16, 32 or -32), in an
// extension tile-compressed by cfitsio with the method (RICE_1, GZIP_1, GZIP_2, HCOMPRESS_1,
// PLIO_1) in tiles of tileWidth x tileHeight, with DATE-OBS and EXPTIME in its header. PLIO
// holds only values below 2^24: its sky is the pixels less 990.
inline std::vector<std::uint8_t> tileCompressedFits(int method, int bitpix, int width, int height,
                                                    int tileWidth, int tileHeight) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("uranus-made-" + std::to_string(::getpid()) + "-" + std::to_string(method) + ".fits");
    std::string name(1, '!');  // cfitsio's mark for a file it may write over
    name += path.string();
    fitsfile* file = nullptr;
    int status = 0;
    fits_create_file(&file, name.c_str(), &status);
    fits_set_compression_type(file, method, &status);
    long tile[2] = {tileWidth, tileHeight};
    fits_set_tile_dim(file, 2, tile, &status);
    long axes[2] = {width, height};
    fits_create_img(file, bitpix, 2, axes, &status);
    std::vector<int> pixels = skyPixels(width, height);
    if (method == PLIO_1)
        for (int& p : pixels)
            p -= 990;
    if (bitpix == 8)
        for (int& p : pixels)
            p %= 256;
    char date[] = "2026-12-22T21:00:00";
    fits_write_key(file, TSTRING, "DATE-OBS", date, nullptr, &status);
    double exposure = 60;
    fits_write_key(file, TDOUBLE, "EXPTIME", &exposure, nullptr, &status);
    // cfitsio compresses only values of the image's own type.
    const auto count = static_cast<LONGLONG>(pixels.size());
    if (bitpix == 8) {
        std::vector<unsigned char> values(pixels.begin(), pixels.end());
        fits_write_img(file, TBYTE, 1, count, values.data(), &status);
    } else if (bitpix == 16) {
        std::vector<short> values(pixels.begin(), pixels.end());
        fits_write_img(file, TSHORT, 1, count, values.data(), &status);
    } else if (bitpix == 32) {
        fits_write_img(file, TINT, 1, count, pixels.data(), &status);
    } else {
        std::vector<float> values(pixels.begin(), pixels.end());
        fits_write_img(file, TFLOAT, 1, count, values.data(), &status);
    }
    fits_close_file(file, &status);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    if (status != 0)
        bytes.clear();
    return bytes;
}

// A progressive grey JPEG of width x height pixels (libjpeg's simple progression: a few scans).
inline std::vector<std::uint8_t> progressiveJpeg(int width, int height) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const std::vector<int> sky = skyPixels(width, height);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width));
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x)
            row[static_cast<std::size_t>(x)] = static_cast<JSAMPLE>(
                std::min(255, sky[info.next_scanline * static_cast<std::size_t>(width) + x] / 20));
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> bytes(memory, memory + size);
    jpeg_destroy_compress(&info);
    std::free(memory);
    return bytes;
}

// The JPEG with its last scan (from its SOS marker to the EOI marker) repeated `times` times
// more: each repetition a whole pass over the image for the decoder.
inline std::vector<std::uint8_t> withLastScanRepeated(const std::vector<std::uint8_t>& jpeg,
                                                      int times) {
    std::size_t last = 0;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA)
            last = i;
    const std::size_t end = jpeg.size() - 2;  // the EOI marker
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + static_cast<long>(end));
    for (int k = 0; k < times; ++k)
        out.insert(out.end(), jpeg.begin() + static_cast<long>(last),
                   jpeg.begin() + static_cast<long>(end));
    out.insert(out.end(), jpeg.begin() + static_cast<long>(end), jpeg.end());
    return out;
}

}  // namespace uf::test
