// Turns a gzip-compressed PSF1 console font (8 pixels wide, 16 rows high) into a C++ source file
// holding a table of 256 glyphs indexed by character code (Latin-1: codes 0-255 are the Unicode
// code points U+0000-U+00FF), so that the program needs no font file at run time; and the small
// label font, a gzip-compressed X11 PCF bitmap font of 5x7 cells, into a table of the 128 ASCII
// codes in the same file.
//
// The glyphs of a PSF1 font are not in code order beyond ASCII (Uni2-VGA16 keeps the old PC
// order), so the font's Unicode table picks the glyph of each code. Codes the font has no glyph
// for (the control characters) get the font's replacement glyph for U+FFFD, or a blank.
//
// Usage: font-embed FONT.psf.gz LABELS.pcf.gz OUT.cpp
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int glyphBytes = 16;       // 8x16: one byte per pixel row
constexpr int replacement = 0xFFFD;  // U+FFFD REPLACEMENT CHARACTER

std::vector<unsigned char> readGzip(const char* path, bool& ok) {
    std::vector<unsigned char> bytes;
    ok = false;
    gzFile in = gzopen(path, "rb");
    if (in == nullptr)
        return bytes;
    unsigned char buffer[4096];
    int got = 0;
    while ((got = gzread(in, buffer, sizeof buffer)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ok = got == 0;
    gzclose(in);
    return bytes;
}

// The label font's cell: 5 pixels wide, 7 rows high (a 5x7 fixed font).
constexpr int labelColumns = 5;
constexpr int labelRows = 7;

// PCF tables and format bits (the X11 PCF font file).
constexpr std::uint32_t pcfMetrics = 1u << 2;
constexpr std::uint32_t pcfBitmaps = 1u << 3;
constexpr std::uint32_t pcfEncodings = 1u << 5;
constexpr std::uint32_t pcfByteMsbFirst = 1u << 2;
constexpr std::uint32_t pcfBitMsbFirst = 1u << 3;
constexpr std::uint32_t pcfCompressedMetrics = 0x100;

// Reads the numbers of a PCF table: the table of contents is little-endian, each table in the
// byte order its own format word names.
struct PcfReader {
    const std::vector<unsigned char>& bytes;
    bool ok = true;

    std::uint32_t u32(std::size_t at, bool msbFirst) {
        if (at + 4 > bytes.size()) {
            ok = false;
            return 0;
        }
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const std::uint32_t b = bytes[at + static_cast<std::size_t>(k)];
            v |= msbFirst ? b << (8 * (3 - k)) : b << (8 * k);
        }
        return v;
    }
    int s16(std::size_t at, bool msbFirst) {
        if (at + 2 > bytes.size()) {
            ok = false;
            return 0;
        }
        const unsigned v =
            msbFirst ? (bytes[at] << 8) | bytes[at + 1] : bytes[at] | (bytes[at + 1] << 8);
        return static_cast<std::int16_t>(v);
    }
    int u8(std::size_t at) {
        if (at >= bytes.size()) {
            ok = false;
            return 0;
        }
        return bytes[at];
    }
};

struct PcfMetric {
    int left = 0, right = 0, ascent = 0, descent = 0;  // bearings and extent, pixels
};

// Fills glyphs[c] (row 0 the top of the cell, bit 7 the leftmost pixel) for the ASCII codes of
// the PCF font at path, its glyphs set on a common baseline in 5x7 cells; false, with a message,
// when the file is not such a font or lacks a printable ASCII glyph.
bool readLabelFont(const char* path,
                   std::array<std::array<unsigned char, labelRows>, 128>& glyphs) {
    bool ok = false;
    const std::vector<unsigned char> bytes = readGzip(path, ok);
    if (!ok || bytes.size() < 8 || bytes[0] != 1 || bytes[1] != 'f' || bytes[2] != 'c' ||
        bytes[3] != 'p') {
        std::fprintf(stderr, "font-embed: %s is not a PCF font\n", path);
        return false;
    }
    PcfReader in{bytes};
    const std::uint32_t tableCount = in.u32(4, false);
    std::size_t metricsAt = 0, bitmapsAt = 0, encodingsAt = 0;
    for (std::uint32_t t = 0; t < tableCount && t < 64; ++t) {
        const std::size_t entry = 8 + 16 * static_cast<std::size_t>(t);
        const std::uint32_t type = in.u32(entry, false);
        const std::size_t offset = in.u32(entry + 12, false);
        if (type == pcfMetrics)
            metricsAt = offset;
        else if (type == pcfBitmaps)
            bitmapsAt = offset;
        else if (type == pcfEncodings)
            encodingsAt = offset;
    }
    if (!in.ok || metricsAt == 0 || bitmapsAt == 0 || encodingsAt == 0) {
        std::fprintf(stderr, "font-embed: %s lacks a PCF table\n", path);
        return false;
    }

    // Metrics: compressed (five offset bytes a glyph) or full (six 16-bit numbers and a word).
    const std::uint32_t metricsFormat = in.u32(metricsAt, false);
    const bool metricsMsb = (metricsFormat & pcfByteMsbFirst) != 0;
    std::vector<PcfMetric> metrics;
    if ((metricsFormat & pcfCompressedMetrics) != 0) {
        const int count = in.s16(metricsAt + 4, metricsMsb) & 0xFFFF;
        for (int g = 0; g < count; ++g) {
            const std::size_t at = metricsAt + 6 + 5 * static_cast<std::size_t>(g);
            metrics.push_back({in.u8(at) - 0x80, in.u8(at + 1) - 0x80, in.u8(at + 3) - 0x80,
                               in.u8(at + 4) - 0x80});
        }
    } else {
        const std::uint32_t count = in.u32(metricsAt + 4, metricsMsb);
        for (std::uint32_t g = 0; g < count && in.ok; ++g) {
            const std::size_t at = metricsAt + 8 + 12 * static_cast<std::size_t>(g);
            metrics.push_back({in.s16(at, metricsMsb), in.s16(at + 2, metricsMsb),
                               in.s16(at + 6, metricsMsb), in.s16(at + 8, metricsMsb)});
        }
    }

    // Bitmaps: per glyph an offset into the data; rows padded to 1 << (format & 3) bytes.
    const std::uint32_t bitmapFormat = in.u32(bitmapsAt, false);
    const bool bitmapMsb = (bitmapFormat & pcfByteMsbFirst) != 0;
    const bool bitMsb = (bitmapFormat & pcfBitMsbFirst) != 0;
    const std::size_t pad = std::size_t{1} << (bitmapFormat & 3);
    const std::size_t unit = std::size_t{1} << ((bitmapFormat >> 4) & 3);
    const std::uint32_t bitmapCount = in.u32(bitmapsAt + 4, bitmapMsb);
    const std::size_t dataAt = bitmapsAt + 8 + 4 * static_cast<std::size_t>(bitmapCount) + 16;

    // Encodings: the glyph index of each code, 0xFFFF for none.
    const std::uint32_t encodingFormat = in.u32(encodingsAt, false);
    const bool encodingMsb = (encodingFormat & pcfByteMsbFirst) != 0;
    const int minCode = in.s16(encodingsAt + 4, encodingMsb);
    const int maxCode = in.s16(encodingsAt + 6, encodingMsb);
    const int minByte1 = in.s16(encodingsAt + 8, encodingMsb);
    if (!in.ok || minByte1 != 0) {
        std::fprintf(stderr, "font-embed: %s has no single-byte ASCII codes\n", path);
        return false;
    }

    // The common baseline: the tallest ascent of the ASCII glyphs.
    auto glyphOf = [&](int c) -> int {
        if (c < minCode || c > maxCode)
            return -1;
        const int g =
            in.s16(encodingsAt + 14 + 2 * static_cast<std::size_t>(c - minCode), encodingMsb) &
            0xFFFF;
        return g == 0xFFFF || g >= static_cast<int>(metrics.size()) ||
                       g >= static_cast<int>(bitmapCount)
                   ? -1
                   : g;
    };
    int baseline = 0;
    for (int c = 32; c < 127; ++c) {
        const int g = glyphOf(c);
        if (g < 0) {
            std::fprintf(stderr, "font-embed: %s has no glyph for code %d\n", path, c);
            return false;
        }
        baseline = std::max(baseline, metrics[static_cast<std::size_t>(g)].ascent);
    }
    for (int c = 32; c < 127; ++c) {
        const int g = glyphOf(c);
        const PcfMetric& m = metrics[static_cast<std::size_t>(g)];
        const int width = m.right - m.left;
        const std::size_t rowBytes =
            (static_cast<std::size_t>((width + 7) / 8) + pad - 1) / pad * pad;
        const std::size_t glyphAt =
            dataAt + in.u32(bitmapsAt + 8 + 4 * static_cast<std::size_t>(g), bitmapMsb);
        for (int r = 0; r < m.ascent + m.descent; ++r) {
            const int cellRow = baseline - m.ascent + r;
            for (int x = 0; x < width; ++x) {
                std::size_t byte = static_cast<std::size_t>(x / 8);
                // Bytes of a scan unit in the opposite order to the bits: swapped in the unit.
                if (bitmapMsb != bitMsb)
                    byte = byte / unit * unit + (unit - 1 - byte % unit);
                const int b = in.u8(glyphAt + static_cast<std::size_t>(r) * rowBytes + byte);
                const int bit = bitMsb ? 7 - x % 8 : x % 8;
                const int cellColumn = m.left + x;
                if (((b >> bit) & 1) == 0)
                    continue;
                if (cellRow < 0 || cellRow >= labelRows || cellColumn < 0 ||
                    cellColumn >= labelColumns) {
                    std::fprintf(stderr, "font-embed: %s: glyph %d is larger than 5x7\n", path, c);
                    return false;
                }
                glyphs[static_cast<std::size_t>(c)][static_cast<std::size_t>(cellRow)] |=
                    static_cast<unsigned char>(0x80 >> cellColumn);
            }
        }
    }
    if (!in.ok) {
        std::fprintf(stderr, "font-embed: %s is truncated\n", path);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: font-embed FONT.psf.gz LABELS.pcf.gz OUT.cpp\n");
        return 2;
    }
    bool ok = false;
    const std::vector<unsigned char> bytes = readGzip(argv[1], ok);
    if (!ok) {
        std::fprintf(stderr, "font-embed: cannot read %s\n", argv[1]);
        return 1;
    }
    // PSF1 header: magic 0x36 0x04, mode byte (bit 0: 512 glyphs, bits 1-2: Unicode table
    // follows), bytes per glyph.
    if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04 || bytes[3] != glyphBytes) {
        std::fprintf(stderr, "font-embed: %s is not an 8x16 PSF1 font\n", argv[1]);
        return 1;
    }
    const int mode = bytes[2];
    const int glyphCount = (mode & 0x01) != 0 ? 512 : 256;
    const std::size_t tableStart = 4 + static_cast<std::size_t>(glyphCount) * glyphBytes;
    if (bytes.size() < tableStart) {
        std::fprintf(stderr, "font-embed: %s is truncated\n", argv[1]);
        return 1;
    }

    // glyphOf[c]: glyph index for character code c, -1 while unknown.
    std::array<int, 256> glyphOf;
    glyphOf.fill(-1);
    int replacementGlyph = -1;
    if ((mode & 0x06) != 0) {
        // Unicode table: for each glyph, 16-bit little-endian code points ending in 0xFFFF;
        // 0xFFFE starts sequences, which are skipped up to the glyph's terminator.
        std::size_t at = tableStart;
        int glyph = 0;
        bool inSequence = false;
        while (at + 1 < bytes.size() && glyph < glyphCount) {
            const int code = bytes[at] | (bytes[at + 1] << 8);
            at += 2;
            if (code == 0xFFFF) {
                ++glyph;
                inSequence = false;
            } else if (code == 0xFFFE) {
                inSequence = true;
            } else if (!inSequence) {
                if (code < 256 && glyphOf[code] < 0)
                    glyphOf[code] = glyph;
                if (code == replacement && replacementGlyph < 0)
                    replacementGlyph = glyph;
            }
        }
    } else {
        // No table: the glyph index is the character code.
        for (int c = 0; c < 256; ++c)
            glyphOf[c] = c;
    }
    // Printable ASCII must be there, each code with its own glyph.
    for (int c = 32; c < 127; ++c) {
        if (glyphOf[c] < 0) {
            std::fprintf(stderr, "font-embed: %s has no glyph for code %d\n", argv[1], c);
            return 1;
        }
    }

    std::array<std::array<unsigned char, labelRows>, 128> labels{};
    if (!readLabelFont(argv[2], labels))
        return 1;

    std::FILE* out = std::fopen(argv[3], "w");
    if (out == nullptr) {
        std::fprintf(stderr, "font-embed: cannot write %s\n", argv[3]);
        return 1;
    }
    std::fprintf(out,
                 "// Generated by font-embed from %s. Do not edit.\n"
                 "#include \"console/font.h\"\n"
                 "#include \"console/label_font.h\"\n\n"
                 "namespace uf {\n"
                 "const unsigned char consoleFont[256][16] = {\n",
                 argv[1]);
    for (int c = 0; c < 256; ++c) {
        const int glyph = glyphOf[c] >= 0 ? glyphOf[c] : replacementGlyph;
        std::fprintf(out, "    {");
        for (int row = 0; row < glyphBytes; ++row) {
            const unsigned value =
                glyph >= 0 ? bytes[4 + static_cast<std::size_t>(glyph) * glyphBytes + row] : 0u;
            std::fprintf(out, "0x%02x%s", value, row < glyphBytes - 1 ? ", " : "");
        }
        std::fprintf(out, "},  // %d\n", c);
    }
    std::fprintf(out, "};\n\n// Generated from %s.\nconst unsigned char labelFont[128][%d] = {\n",
                 argv[2], labelRows);
    for (int c = 0; c < 128; ++c) {
        std::fprintf(out, "    {");
        for (int row = 0; row < labelRows; ++row)
            std::fprintf(out, "0x%02x%s", labels[c][row], row < labelRows - 1 ? ", " : "");
        std::fprintf(out, "},  // %d\n", c);
    }
    std::fprintf(out, "};\n}  // namespace uf\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
