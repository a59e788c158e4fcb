#include "platform/photo/fits_tiles.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/photo/photo.h"

// cfitsio's decoders of a tile's stream, exported by the library (its fitsio2.h declares them
// without C linkage).
extern "C" {
int fits_rdecomp(unsigned char* c, int clen, unsigned int array[], int nx, int nblock);
int fits_rdecomp_short(unsigned char* c, int clen, unsigned short array[], int nx, int nblock);
int fits_rdecomp_byte(unsigned char* c, int clen, unsigned char array[], int nx, int nblock);
int pl_l2pi(short* ll_src, int xs, int* px_dst, int npix);
}

namespace uf {
namespace {

// The most axes a compressed image is read with (the photograph has two or three).
constexpr int maxAxes = 6;

std::optional<long long> integerKey(fitsfile* file, const char* name) {
    long long value = 0;
    int status = 0;
    if (fits_read_key(file, TLONGLONG, name, &value, nullptr, &status) != 0)
        return std::nullopt;
    return value;
}

std::string stringKey(fitsfile* file, const char* name) {
    char value[FLEN_VALUE] = {};
    int status = 0;
    if (fits_read_key(file, TSTRING, name, value, nullptr, &status) != 0)
        return "";
    std::string text(value);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The value of the compression parameter NAME (ZNAMEi = NAME, ZVALi), if the header gives it.
std::optional<long long> compressionParameter(fitsfile* file, const char* name) {
    for (int i = 1; i <= 99; ++i) {
        const std::string key = "ZNAME" + std::to_string(i);
        const std::string given = stringKey(file, key.c_str());
        if (given.empty())
            return std::nullopt;
        if (given == name)
            return integerKey(file, ("ZVAL" + std::to_string(i)).c_str());
    }
    return std::nullopt;
}

// The column named `name`, or 0.
int columnNamed(fitsfile* file, const char* name) {
    int column = 0, status = 0;
    char pattern[FLEN_VALUE];
    std::snprintf(pattern, sizeof pattern, "%s", name);
    if (fits_get_colnum(file, CASEINSEN, pattern, &column, &status) != 0) {
        fits_clear_errmsg();
        return 0;
    }
    return column;
}

// The bytes of one element of a variable-length column's arrays, or 0 for a column that is not
// one of bytes, 16-bit or 32-bit integers.
int elementBytes(fitsfile* file, int column) {
    int type = 0, status = 0;
    LONGLONG repeat = 0, width = 0;
    if (fits_get_coltypell(file, column, &type, &repeat, &width, &status) != 0 || type >= 0)
        return 0;
    switch (-type) {
        case TBYTE:
            return 1;
        case TSHORT:
            return 2;
        case TINT:
        case TLONG:
            return 4;
        default:
            return 0;
    }
}

// The table's heap: where it starts and ends in the file, bytes from the file's start.
struct Heap {
    LONGLONG start = 0, end = 0;
};

// Given a column of variable-length arrays and a row; sets the array's length (elements) and
// checks that it lies within the heap. Returns false when it does not.
bool arrayInHeap(fitsfile* file, const Heap& heap, int column, int bytesPerElement, LONGLONG row,
                 LONGLONG& length) {
    LONGLONG offset = 0;
    int status = 0;
    if (fits_read_descriptll(file, column, row, &length, &offset, &status) != 0) {
        fits_clear_errmsg();
        return false;
    }
    const LONGLONG room = heap.end - heap.start;
    return length >= 0 && offset >= 0 && offset <= room &&
           length <= (room - offset) / bytesPerElement;
}

// Reads a tile's array (already checked against the heap) into bytes.
bool readArray(fitsfile* file, int column, int bytesPerElement, LONGLONG row, LONGLONG length,
               std::vector<unsigned char>& bytes) {
    bytes.assign(static_cast<std::size_t>(length * bytesPerElement), 0);
    if (length == 0)
        return true;
    const int type = bytesPerElement == 1 ? TBYTE : bytesPerElement == 2 ? TSHORT : TINT;
    int status = 0, anyNull = 0;
    if (fits_read_col(file, type, column, row, 1, length, nullptr, bytes.data(), &anyNull,
                      &status) != 0) {
        fits_clear_errmsg();
        return false;
    }
    return true;
}

// A GZIP (or zlib) stream that unpacks to exactly `expected` bytes and ends there.
bool gzipUnpacksTo(const std::vector<unsigned char>& packed, std::size_t expected) {
    std::vector<unsigned char> out(expected + 1);
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.total_out == expected;
    inflateEnd(&stream);
    return whole;
}

// A copy of a stream with a margin after it of `fill` bytes, so that a decoder that runs past a
// damaged stream's end reads the margin, not what lies beyond the buffer. Rice streams are
// followed by set bits (no run of zero bits goes on), HCOMPRESS and PLIO by zeros.
std::vector<unsigned char> withMargin(const std::vector<unsigned char>& packed, std::size_t margin,
                                      unsigned char fill) {
    std::vector<unsigned char> copy(packed);
    copy.resize(packed.size() + margin, fill);
    return copy;
}

// Reads a 32-bit big-endian integer.
long long bigEndian32(const unsigned char* at) {
    const std::uint32_t value = (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
                                (std::uint32_t{at[2]} << 8) | std::uint32_t{at[3]};
    return static_cast<std::int32_t>(value);
}

}  // namespace

bool compressedTilesReadable(fitsfile* file, std::int64_t fileBytes, std::int64_t pixels,
                             std::string& error) {
    const std::string method = stringKey(file, "ZCMPTYPE");
    const bool rice = method == "RICE_1" || method == "RICE_ONE";
    const bool gzip = method == "GZIP_1" || method == "GZIP_2";
    const bool hcompress = method == "HCOMPRESS_1";
    const bool plio = method == "PLIO_1";
    if (!rice && !gzip && !hcompress && !plio) {
        error = "the FITS image's compression " +
                (method.empty() ? std::string("is not named") : "'" + method + "' is not read") +
                " (RICE_1, GZIP_1, GZIP_2, HCOMPRESS_1 and PLIO_1 are)";
        return false;
    }
    // What the file cannot hold: compression beyond any real image's.
    if (pixels > fileBytes * photoMaxPixelsPerByte) {
        error = "the file is too short for its " + std::to_string(pixels) + " pixels";
        return false;
    }
    const auto bitpix = integerKey(file, "ZBITPIX");
    const auto axes = integerKey(file, "ZNAXIS");
    if (!bitpix || (*bitpix != 8 && *bitpix != 16 && *bitpix != 32 && *bitpix != 64 &&
                    *bitpix != -32 && *bitpix != -64)) {
        error = "the compressed FITS image has no valid ZBITPIX";
        return false;
    }
    if (!axes || *axes < 1 || *axes > maxAxes) {
        error = "the compressed FITS image has no valid ZNAXIS";
        return false;
    }
    // The tiles: each axis cut into tiles of ZTILEn pixels (the first axis whole, the others one
    // pixel, when not given).
    std::array<long long, maxAxes> size{}, tile{}, tilesAlong{};
    long long tiles = 1, tilePixels = 1;
    for (int axis = 0; axis < *axes; ++axis) {
        const std::string n = std::to_string(axis + 1);
        const auto length = integerKey(file, ("ZNAXIS" + n).c_str());
        const auto along = integerKey(file, ("ZTILE" + n).c_str());
        size[axis] = length.value_or(0);
        tile[axis] = along.value_or(axis == 0 ? size[axis] : 1);
        if (size[axis] < 1 || size[axis] > photoMaxPixels || tile[axis] < 1 ||
            tile[axis] > size[axis]) {
            error = "the compressed FITS image's axis " + n + " or its tiles have no valid size";
            return false;
        }
        tilesAlong[axis] = (size[axis] + tile[axis] - 1) / tile[axis];
        tiles *= tilesAlong[axis];
        tilePixels *= tile[axis];
        if (tiles > pixels || tilePixels > pixels) {
            error = "the compressed FITS image's tiles do not fit its size";
            return false;
        }
    }
    LONGLONG rows = 0;
    int status = 0;
    if (fits_get_num_rowsll(file, &rows, &status) != 0 || rows < tiles) {
        fits_clear_errmsg();
        error = "the compressed FITS image has " + std::to_string(rows) + " tiles of the " +
                std::to_string(tiles) + " its size needs";
        return false;
    }
    // The heap, as the header places it, within the bytes the file has.
    LONGLONG headStart = 0, dataStart = 0, dataEnd = 0;
    const auto rowBytes = integerKey(file, "NAXIS1");
    const auto heapBytes = integerKey(file, "PCOUNT");
    if (fits_get_hduaddrll(file, &headStart, &dataStart, &dataEnd, &status) != 0 || !rowBytes ||
        !heapBytes || *rowBytes < 0 || *heapBytes < 0 || *rowBytes > fileBytes ||
        *heapBytes > (std::int64_t{1} << 40) || rows > fileBytes) {
        fits_clear_errmsg();
        error = "the compressed FITS image's table has no valid size";
        return false;
    }
    const long long tableBytes = *rowBytes * rows;
    const long long heapOffset = integerKey(file, "THEAP").value_or(tableBytes);
    Heap heap;
    heap.start = dataStart + heapOffset;
    heap.end = std::min<LONGLONG>(dataStart + tableBytes + *heapBytes, fileBytes);
    if (heapOffset < tableBytes || dataStart + tableBytes > fileBytes || heap.start > heap.end) {
        error = "the FITS file is truncated: its compressed image's tiles are missing";
        return false;
    }
    const int packedColumn = columnNamed(file, "COMPRESSED_DATA");
    const int gzipColumn = columnNamed(file, "GZIP_COMPRESSED_DATA");
    const int plainColumn = columnNamed(file, "UNCOMPRESSED_DATA");
    const int packedBytes = packedColumn > 0 ? elementBytes(file, packedColumn) : 0;
    const int gzipBytes = gzipColumn > 0 ? elementBytes(file, gzipColumn) : 0;
    const int plainBytes = plainColumn > 0 ? elementBytes(file, plainColumn) : 0;
    if (packedBytes == 0 || (gzipColumn > 0 && gzipBytes != 1) ||
        (plainColumn > 0 && plainBytes == 0)) {
        error = "the compressed FITS image has no valid COMPRESSED_DATA column";
        return false;
    }
    // The integers the tiles were packed as: the image's own, or 32-bit for quantized reals.
    const bool real = *bitpix < 0;
    const bool quantized = real && columnNamed(file, "ZSCALE") > 0;
    const long long valueBytes = quantized ? 4 : (*bitpix < 0 ? -*bitpix : *bitpix) / 8;
    const long long riceBytes = compressionParameter(file, "BYTEPIX").value_or(4);
    const long long riceBlock = compressionParameter(file, "BLOCKSIZE").value_or(32);
    if (rice && ((riceBytes != 1 && riceBytes != 2 && riceBytes != 4) || riceBlock < 1 ||
                 riceBlock > 1024)) {
        error = "the compressed FITS image's Rice parameters (BYTEPIX, BLOCKSIZE) are not read";
        return false;
    }
    if ((plio || hcompress) && real && !quantized) {
        error = "the compressed FITS image's " + method + " tiles of real numbers are not read";
        return false;
    }

    std::vector<unsigned char> packed;
    std::vector<int> values;
    std::vector<LONGLONG> wide;
    for (LONGLONG t = 0; t < tiles; ++t) {
        // The tile's own pixels: fewer along an axis where the image ends inside it.
        long long place = t, count = 1;
        std::array<long long, maxAxes> shape{};
        for (int axis = 0; axis < *axes; ++axis) {
            const long long index = place % tilesAlong[axis];
            place /= tilesAlong[axis];
            shape[axis] = std::min(tile[axis], size[axis] - index * tile[axis]);
            count *= shape[axis];
        }
        const LONGLONG row = t + 1;
        const std::string which = "tile " + std::to_string(row) + " of " + std::to_string(tiles);
        const std::string damaged = which + " (" + method + ") is damaged";
        LONGLONG length = 0;
        if (!arrayInHeap(file, heap, packedColumn, packedBytes, row, length)) {
            error = "the FITS file is truncated or damaged: " + which + " lies outside it";
            return false;
        }
        if (length == 0) {
            // A tile left unpacked (or packed with GZIP alone, as cfitsio does with reals it
            // cannot quantize).
            LONGLONG other = 0;
            if (gzipColumn > 0 && arrayInHeap(file, heap, gzipColumn, 1, row, other) && other > 0) {
                const long long rawBytes = (*bitpix < 0 ? -*bitpix : *bitpix) / 8;
                if (!readArray(file, gzipColumn, 1, row, other, packed) ||
                    !gzipUnpacksTo(packed, static_cast<std::size_t>(count * rawBytes))) {
                    error = damaged;
                    return false;
                }
                continue;
            }
            if (plainColumn > 0 && arrayInHeap(file, heap, plainColumn, plainBytes, row, other) &&
                other == count) {
                continue;
            }
            error = which + " holds no data";
            return false;
        }
        if (!readArray(file, packedColumn, packedBytes, row, length, packed)) {
            error = damaged;
            return false;
        }
        bool whole = false;
        if (gzip) {
            whole = gzipUnpacksTo(packed, static_cast<std::size_t>(count * valueBytes));
        } else if (rice) {
            // At most 32 bits a pixel past the end, read from set bits.
            const std::vector<unsigned char> stream =
                withMargin(packed, static_cast<std::size_t>(count) * 5 + 64, 0xFF);
            std::vector<unsigned char> out(static_cast<std::size_t>(count) * 4);
            const int clen = static_cast<int>(packed.size());
            const int nx = static_cast<int>(count), block = static_cast<int>(riceBlock);
            auto* in = const_cast<unsigned char*>(stream.data());
            if (riceBytes == 1)
                whole = fits_rdecomp_byte(in, clen, out.data(), nx, block) == 0;
            else if (riceBytes == 2)
                whole = fits_rdecomp_short(in, clen, reinterpret_cast<unsigned short*>(out.data()),
                                           nx, block) == 0;
            else
                whole = fits_rdecomp(in, clen, reinterpret_cast<unsigned int*>(out.data()), nx,
                                     block) == 0;
        } else if (hcompress) {
            // The stream names its own size: it must be the tile's, as cfitsio unpacks it into
            // a buffer of the tile's size.
            if (packed.size() >= 14 && packed[0] == 0xDD && packed[1] == 0x99) {
                const long long nx = bigEndian32(packed.data() + 2);
                const long long ny = bigEndian32(packed.data() + 6);
                const bool sized = (nx == shape[0] && ny == (*axes > 1 ? shape[1] : 1)) ||
                                   (ny == shape[0] && nx == (*axes > 1 ? shape[1] : 1));
                if (sized && nx * ny == count) {
                    std::vector<unsigned char> stream =
                        withMargin(packed, static_cast<std::size_t>(count) * 16 + 1024, 0);
                    wide.assign(static_cast<std::size_t>(count), 0);
                    int width = 0, height = 0, scale = 0, failed = 0;
                    fits_hdecompress64(stream.data(), 0, wide.data(), &width, &height, &scale,
                                       &failed);
                    whole = failed == 0 && static_cast<long long>(width) * height == count;
                    fits_clear_errmsg();
                }
            }
        } else if (plio) {
            // A line list of 16-bit words whose header gives its length: at most the array's.
            if (packedBytes == 2 && length >= 3) {
                std::vector<short> list(static_cast<std::size_t>(length) + 8 + count * 2, 0);
                std::memcpy(list.data(), packed.data(), packed.size());
                const long long listLength =
                    list[2] > 0 ? list[2] : (static_cast<long long>(list[4]) << 15) + list[3];
                const long long first = list[2] > 0 ? 4 : list[1] + 1;
                if (listLength >= 0 && listLength <= length && first >= 1 && first <= length + 1) {
                    values.assign(static_cast<std::size_t>(count) * 2 + 64, 0);
                    whole = pl_l2pi(list.data(), 1, values.data(), static_cast<int>(count)) >= 0;
                }
            }
        }
        if (!whole) {
            error = damaged;
            return false;
        }
    }
    return true;
}

}  // namespace uf
