// PNG, JPEG and TIFF photographs: every channel but alpha summed into one grey value, the values
// as stored (no gamma decoding: an 8-bit stretched sky keeps its 256 levels).
#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
// After jpeglib.h: the codes of its messages.
#include <jerror.h>
#include <png.h>
#include <tiffio.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "platform/photo/photo.h"

namespace uf {
namespace {

// A library's message as one line: control characters (a newline in libtiff's) made blanks,
// trailing blanks dropped.
std::string oneLine(std::string text) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, which are negative where char is signed
    // and would otherwise be blanked.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7f)
            c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text.empty() ? "damaged" : text;
}

// Whether a file of `bytes` bytes can hold width x height pixels.
bool compressionPlausible(std::int64_t width, std::int64_t height, std::size_t bytes,
                          std::string& error) {
    // The product is taken in 64 bits. A file of 1000 bytes passes with up to 1000 *
    // photoMaxPixelsPerByte pixels, that number included.
    if (width * height <= static_cast<std::int64_t>(bytes) * photoMaxPixelsPerByte)
        return true;
    error = "the file is too short for its " + std::to_string(width) + " x " +
            std::to_string(height) + " pixels";
    return false;
}

// ---- PNG ----

// The most libpng allocates at once, and the most its ancillary chunks may take or hold. The
// largest block a readable image needs is a row of 65536 pixels of four 16-bit channels
// (512 kB); a chunk's length is taken from the file, and libpng allocates a text chunk's whole
// declared length (2 GB for a damaged one) before it finds the file's end, whatever its chunk
// limits say: every block it asks for is bounded here.
constexpr png_alloc_size_t pngChunkLimitBytes = 8'000'000;
constexpr png_uint_32 pngKeptChunkLimit = 500;

// A null return makes libpng treat the request as out of memory. Blocks come from malloc because
// pngRelease gives them back with free.
png_voidp pngAllocate(png_structp, png_alloc_size_t size) {
    return size <= pngChunkLimitBytes ? std::malloc(size) : nullptr;
}

void pngRelease(png_structp, png_voidp block) {
    std::free(block);
}

// One object serves as libpng's error pointer and its read pointer: pngRead moves at, which stays
// within bytes.size(), and pngFail leaves its text in message for readPngPhoto.
struct PngSource {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::string message;
};

// libpng requires that an error handler does not return; the jump lands at the setjmp in
// readPngInto, which frees the structs.
void pngFail(png_structp png, png_const_charp message) {
    static_cast<PngSource*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void pngQuiet(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // at is at most bytes.size(), so the subtraction cannot wrap. png_error jumps away, so the
    // copy below runs only when all length bytes are there.
    if (length > source->bytes.size() - source->at)
        png_error(png, "the file is truncated");
    std::memcpy(out, source->bytes.data() + source->at, length);
    source->at += length;
}

// The libpng part, free of objects with destructors between setjmp and longjmp: fills photo's
// size and pixels (through rows, which the caller owns).
bool readPngInto(PngSource& source, Photo& photo, std::vector<png_byte>& row, std::string& error) {
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &source, pngFail, pngQuiet,
                                               nullptr, pngAllocate, pngRelease);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    // After an error, control comes back here with a nonzero value; png and info have not changed
    // since setjmp, so both can still be destroyed.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, pngRead);
    // The limits must be set before png_read_info, which reads the header and the chunks ahead of
    // the image data.
    png_set_user_limits(png, photoMaxSide, photoMaxSide);
    png_set_chunk_malloc_max(png, pngChunkLimitBytes);
    png_set_chunk_cache_max(png, pngKeptChunkLimit);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!photoSizeAllowed(width, height, 1, error) ||
        !compressionPlausible(width, height, source.bytes.size(), error)) {
        source.message = error;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const int type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    // Scales small greys to the full 8-bit range, so that 255 is right as their saturation: a
    // 4-bit 15 becomes 255, and so does a 1-bit 1.
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    // From here info describes the converted rows: a palette image reports 3 channels, and the row
    // size below follows from that. Conversions have to be requested before this call.
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    const int bytesPerValue = png_get_bit_depth(png, info) == 16 ? 2 : 1;
    row.assign(png_get_rowbytes(png, info), 0);
    photo.width = static_cast<int>(width);
    photo.height = static_cast<int>(height);
    // The largest sum a pixel can reach: 3 * 255 = 765 for 8-bit RGB, 65535 for 16-bit grey.
    photo.saturation = channels * (bytesPerValue == 2 ? 65535.0 : 255.0);
    photo.pixels.assign(static_cast<std::size_t>(width) * height, 0.0f);
    // Interlaced images need every pass over every row: the rows are kept whole in memory.
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    std::vector<png_byte> all;
    std::vector<png_bytep> rows;
    if (interlaced) {
        all.assign(row.size() * height, 0);
        for (png_uint_32 y = 0; y < height; ++y)
            rows.push_back(all.data() + y * row.size());
        png_read_image(png, rows.data());
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        // An interlaced image is already complete in rows; otherwise one buffer is reused, each
        // row read just before it is summed.
        png_bytep data = interlaced ? rows[y] : row.data();
        if (!interlaced)
            png_read_row(png, data, nullptr);
        float* out = photo.pixels.data() + static_cast<std::size_t>(y) * width;
        for (png_uint_32 x = 0; x < width; ++x) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) {
                const png_bytep value =
                    data + (static_cast<std::size_t>(x) * channels + c) * bytesPerValue;
                // PNG stores 16-bit values high byte first: 0x12, 0x34 gives 0x1234 = 4660. Three
                // such channels sum to at most 196605, which a float holds exactly.
                sum += bytesPerValue == 2 ? (value[0] << 8) | value[1] : value[0];
            }
            out[x] = sum;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// ---- JPEG ----

struct JpegFailure {
    // Must stay the first member: libjpeg hands back only a pointer to the manager, and jpegFail
    // and jpegProgress cast it to the whole JpegFailure.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default handler, which would end the process. The text is formatted before
// the jump, as readJpegInto destroys the decompressor after it.
void jpegFail(j_common_ptr info) {
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    (*info->err->format_message)(info, failure->message);
    std::longjmp(failure->jump, 1);
}

// The most scans a JPEG file may have. A progressive file has about ten; each scan is a pass
// over the whole image, so that a small file repeating one scan thousands of times would take
// minutes to decode.
constexpr int jpegScanLimit = 1000;

// Warnings are quiet but one: a file whose end is missing (libjpeg fills in the rest of the
// image) is refused.
void jpegWarning(j_common_ptr info, int level) {
    if (level == -1 && info->err->msg_code == JWRN_JPEG_EOF)
        jpegFail(info);
}

// Called as each scan is read: refuses a file of more scans than the limit.
void jpegProgress(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    // Scan 1000 is still read; scan 1001 ends the decoding through the same jump as a library
    // error.
    if (decompress->input_scan_number > jpegScanLimit) {
        auto* failure = reinterpret_cast<JpegFailure*>(info->err);
        std::snprintf(failure->message, sizeof failure->message, "the file has more than %d scans",
                      jpegScanLimit);
        std::longjmp(failure->jump, 1);
    }
}

bool readJpegInto(std::span<const std::uint8_t> bytes, Photo& photo, std::vector<JSAMPLE>& row,
                  JpegFailure& failure) {
    jpeg_decompress_struct info;
    // The handlers have to be in place before jpeg_create_decompress, which can already report an
    // error.
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpegFail;
    failure.manager.emit_message = jpegWarning;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = jpegProgress;
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Set after jpeg_create_decompress, which clears the struct apart from err and client_data.
    info.progress = &progress;
    // libjpeg reads straight from bytes, without a copy, so the span must outlive the decoding.
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    std::string error;
    // Tested before jpeg_start_decompress, which for a progressive file takes memory for the whole
    // image's coefficients.
    if (!photoSizeAllowed(info.image_width, info.image_height, 1, error) ||
        !compressionPlausible(info.image_width, info.image_height, bytes.size(), error)) {
        std::snprintf(failure.message, sizeof failure.message, "%s", error.c_str());
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    const int channels = info.output_components;
    photo.width = static_cast<int>(info.output_width);
    photo.height = static_cast<int>(info.output_height);
    photo.saturation = 255.0 * channels;
    photo.pixels.assign(static_cast<std::size_t>(photo.width) * photo.height, 0.0f);
    row.assign(static_cast<std::size_t>(photo.width) * channels, 0);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, since jpeg_read_scanlines advances output_scanline.
        const std::size_t y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        float* out = photo.pixels.data() + y * photo.width;
        for (int x = 0; x < photo.width; ++x) {
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += row[static_cast<std::size_t>(x) * channels + c];
            out[x] = sum;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// ---- TIFF ----

struct TiffSource {
    std::span<const std::uint8_t> bytes;
    toff_t at = 0;
};

tsize_t tiffRead(thandle_t handle, tdata_t out, tsize_t length) {
    auto* source = static_cast<TiffSource*>(handle);
    if (length < 0 || source->at >= source->bytes.size())
        return 0;
    // A read across the end is cut short: with 100 bytes and at = 96, a request for 8 returns 4,
    // and libtiff sees the short count.
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(length), source->bytes.size() - source->at);
    std::memcpy(out, source->bytes.data() + source->at, count);
    source->at += count;
    return static_cast<tsize_t>(count);
}
tsize_t tiffWrite(thandle_t, tdata_t, tsize_t) {
    return 0;
}
toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<TiffSource*>(handle);
    const toff_t base = whence == SEEK_SET   ? 0
                        : whence == SEEK_CUR ? source->at
                                             : source->bytes.size();
    source->at = base + offset;
    return source->at;
}
int tiffClose(thandle_t) {
    return 0;
}
toff_t tiffSize(thandle_t handle) {
    return static_cast<TiffSource*>(handle)->bytes.size();
}
// Zero tells libtiff there is no mapping, so that it goes through tiffRead.
int tiffMap(thandle_t, tdata_t*, toff_t*) {
    return 0;
}
void tiffUnmap(thandle_t, tdata_t, toff_t) {}

// libtiff's handlers carry no pointer to the call at hand, so the text passes through this
// variable; one per thread keeps parallel reads apart.
thread_local std::string tiffMessage;
void tiffQuiet(const char*, const char*, va_list) {}
void tiffFail(const char*, const char* format, va_list arguments) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, arguments);
    // Only the first message of a read is kept, cut at 255 characters.
    if (tiffMessage.empty())
        tiffMessage = text;
}

}  // namespace

std::optional<Photo> readPngPhoto(std::span<const std::uint8_t> bytes, std::string& error) {
    PngSource source{bytes, 0, {}};
    Photo photo;
    photo.format = "PNG";
    std::vector<png_byte> row;
    if (!readPngInto(source, photo, row, error)) {
        error = "not a readable PNG file (" + oneLine(source.message) + ")";
        return std::nullopt;
    }
    return photo;
}

// photo and row live here, outside the function that calls setjmp, so a jump out of libjpeg skips
// neither destructor.
std::optional<Photo> readJpegPhoto(std::span<const std::uint8_t> bytes, std::string& error) {
    Photo photo;
    photo.format = "JPEG";
    std::vector<JSAMPLE> row;
    JpegFailure failure{};
    if (!readJpegInto(bytes, photo, row, failure)) {
        error = "not a readable JPEG file (" + oneLine(failure.message) + ")";
        return std::nullopt;
    }
    return photo;
}

// Opens the bytes through the callbacks above, refuses layouts the loop cannot read, then sums one
// scanline at a time. libtiff reports errors by return values, so no setjmp is needed.
std::optional<Photo> readTiffPhoto(std::span<const std::uint8_t> bytes, std::string& error) {
    TIFFSetWarningHandler(tiffQuiet);
    TIFFSetErrorHandler(tiffFail);
    // A message left by an earlier read on this thread would otherwise be reported for this one,
    // as fail prefers it to its reason.
    tiffMessage.clear();
    TiffSource source{bytes, 0};
    TIFF* tiff = TIFFClientOpen("photo", "rm", &source, tiffRead, tiffWrite, tiffSeek, tiffClose,
                                tiffSize, tiffMap, tiffUnmap);
    // libtiff's own message wins over reason. reason may be error itself: the new text is complete
    // before error is overwritten. A null tiff is allowed.
    auto fail = [&](const std::string& reason) {
        error = "not a readable TIFF file (" + oneLine(tiffMessage.empty() ? reason : tiffMessage) +
                ")";
        if (tiff != nullptr)
            TIFFClose(tiff);
        return std::nullopt;
    };
    if (tiff == nullptr)
        return fail("no directory");
    std::uint32_t width = 0, height = 0;
    std::uint16_t bits = 8, channels = 1, format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG;
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &channels);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    if (!photoSizeAllowed(width, height, 1, error) ||
        !compressionPlausible(width, height, bytes.size(), error))
        return fail(error);
    const bool integer = format == SAMPLEFORMAT_UINT && (bits == 8 || bits == 16);
    const bool real = format == SAMPLEFORMAT_IEEEFP && bits == 32;
    if ((!integer && !real) || channels < 1 || channels > 4 || planar != PLANARCONFIG_CONTIG)
        return fail("only 8 or 16-bit integer or 32-bit float samples, interleaved, are read");
    // Extra samples, such as alpha, come last in a pixel and are left out: 4 channels with 1 extra
    // give 3. If the count would leave no colour, all channels are summed.
    const int colours = channels - (extraCount > 0 && channels > extraCount ? extraCount : 0);
    const tmsize_t lineBytes = TIFFScanlineSize(tiff);
    // Guarantees that the loops below stay inside line: 100 pixels of three 16-bit channels need
    // 600 bytes.
    if (lineBytes < static_cast<tmsize_t>(width) * channels * (bits / 8))
        return fail("a row is shorter than its pixels");
    Photo photo;
    photo.format = "TIFF";
    photo.width = static_cast<int>(width);
    photo.height = static_cast<int>(height);
    photo.pixels.assign(static_cast<std::size_t>(width) * height, 0.0f);
    // Float samples have no fixed maximum, so the loop below raises this to the largest sum; it
    // stays 0 if no sum is above 0.
    photo.saturation = real ? 0 : colours * (bits == 16 ? 65535.0 : 255.0);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(lineBytes));
    for (std::uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff, line.data(), y, 0) < 0)
            return fail("a row cannot be read");
        float* out = photo.pixels.data() + static_cast<std::size_t>(y) * width;
        for (std::uint32_t x = 0; x < width; ++x) {
            float sum = 0;
            for (int c = 0; c < colours; ++c) {
                const std::size_t k = static_cast<std::size_t>(x) * channels + c;
                if (bits == 8) {
                    sum += line[k];
                } else if (bits == 16) {
                    std::uint16_t value;
                    // libtiff has already put the samples in the machine's byte order, so the
                    // bytes are copied as they are, unlike PNG's.
                    std::memcpy(&value, line.data() + 2 * k, 2);
                    sum += value;
                } else {
                    float value;
                    std::memcpy(&value, line.data() + 4 * k, 4);
                    sum += value;
                }
            }
            out[x] = sum;
            if (real && sum > photo.saturation)
                photo.saturation = sum;
        }
    }
    TIFFClose(tiff);
    return photo;
}

}  // namespace uf
