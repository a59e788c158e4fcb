// FITS photographs through cfitsio: the first image HDU, its colour planes summed or its Bayer
// cells joined, and the keywords of the instant, the exposure and the optics.
#include <fitsio.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

#include "numbers/message_text.h"
#include "platform/photo/fits_tiles.h"
#include "platform/photo/photo.h"
#include "time/julian_day.h"
#include "time/ut_date_text.h"

namespace uf {
namespace {

std::string fitsProblem(int status) {
    char text[FLEN_STATUS] = {};
    fits_get_errstatus(status, text);
    return std::string("not a readable FITS file (") + text + ")";
}

std::optional<std::string> stringKey(fitsfile* file, const char* name) {
    char value[FLEN_VALUE] = {};
    int status = 0;
    if (fits_read_key(file, TSTRING, name, value, nullptr, &status) != 0)
        return std::nullopt;
    return std::string(value);
}

std::optional<double> numberKey(fitsfile* file, const char* name) {
    double value = 0;
    int status = 0;
    if (fits_read_key(file, TDOUBLE, name, &value, nullptr, &status) != 0 || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool digits(std::string_view text, std::size_t from, std::size_t count, int& value) {
    if (from + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Given a clock text hh:mm:ss[.fff] from its start, with an optional Z or offset from UT
// (+hh:mm, -hhmm, +hh); returns the seconds of its fraction in fraction, the offset in
// offsetSeconds (east of Greenwich positive) and the whole clock in hours, minutes and seconds,
// or false.
bool readClock(std::string_view text, int& hours, int& minutes, int& seconds, double& fraction,
               int& offsetSeconds) {
    offsetSeconds = 0;
    if (!text.empty() && text.back() == 'Z') {
        text.remove_suffix(1);
    } else if (const std::size_t sign = text.find_first_of("+-", 8);
               sign != std::string_view::npos) {
        std::string zone(text.substr(sign + 1));
        int zoneHours = 0, zoneMinutes = 0;
        if (zone.size() == 5 && zone[2] == ':')
            zone.erase(2, 1);
        if ((zone.size() != 2 && zone.size() != 4) || !digits(zone, 0, 2, zoneHours) ||
            (zone.size() == 4 && !digits(zone, 2, 2, zoneMinutes)) || zoneHours > 14 ||
            zoneMinutes > 59)
            return false;
        offsetSeconds = (text[sign] == '-' ? -1 : 1) * (zoneHours * 3600 + zoneMinutes * 60);
        text = text.substr(0, sign);
    }
    if (!digits(text, 0, 2, hours) || text.size() < 8 || text[2] != ':' ||
        !digits(text, 3, 2, minutes) || text[5] != ':' || !digits(text, 6, 2, seconds))
        return false;
    fraction = 0;
    if (text.size() > 8) {
        if (text[8] != '.' || text.size() == 9)
            return false;
        double scale = 0.1;
        for (std::size_t i = 9; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            fraction += (text[i] - '0') * scale;
            scale /= 10;
        }
    }
    return true;
}

// Given a FITS date (YYYY-MM-DD, YYYY-MM-DDThh:mm:ss[.fff], or the old DD/MM/YY of the years
// 1900 to 1999) and the TIME-OBS text (may be empty) for a date without a clock; returns the
// Julian Day (UT) or nullopt. The clock may end in Z or an offset from UT (as cameras write
// it); a leap second (hh:mm:60) is the start of the next minute, 24:00:00 the start of the next
// day.
std::optional<double> fitsDateJulianDay(std::string date, std::string_view clock) {
    while (!date.empty() && date.back() == ' ')
        date.pop_back();
    int year = 0, month = 0, day = 0;
    std::string_view rest;
    if (date.size() == 8 && date[2] == '/' && date[5] == '/') {
        if (!digits(date, 0, 2, day) || !digits(date, 3, 2, month) || !digits(date, 6, 2, year))
            return std::nullopt;
        year += 1900;
    } else if (date.size() >= 10 && date[4] == '-' && date[7] == '-') {
        if (!digits(date, 0, 4, year) || !digits(date, 5, 2, month) || !digits(date, 8, 2, day))
            return std::nullopt;
        if (date.size() > 10) {
            if (date[10] != 'T')
                return std::nullopt;
            rest = std::string_view(date).substr(11);
        }
    } else {
        return std::nullopt;
    }
    std::string clockText(rest.empty() ? clock : rest);
    while (!clockText.empty() && clockText.back() == ' ')
        clockText.pop_back();
    clockText.erase(0, clockText.find_first_not_of(' ') == std::string::npos
                           ? clockText.size()
                           : clockText.find_first_not_of(' '));
    if (clockText.size() >= 2 && clockText[1] == ':')
        clockText = "0" + clockText;  // " 9:27:27.00"
    int hours = 0, minutes = 0, seconds = 0, offsetSeconds = 0;
    double fraction = 0;
    if (!clockText.empty() &&
        !readClock(clockText, hours, minutes, seconds, fraction, offsetSeconds))
        return std::nullopt;
    // The end of a minute or a day written as its own: the last second before it, and one more.
    int pastClock = 0;
    if (seconds == 60 && hours < 24 && minutes < 60) {
        seconds = 59;
        fraction = 0;
        pastClock = 1;
    } else if (hours == 24 && minutes == 0 && seconds == 0 && fraction == 0) {
        hours = 23;
        minutes = seconds = 59;
        pastClock = 1;
    }
    // The one reader of dates checks the calendar.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hours,
                  minutes, seconds);
    WrittenDate dialog;
    if (parseUtDateTime(text, dialog) != DateProblem::none)
        return std::nullopt;
    return calendarToJulianDay(dialog.month, dialog.day, dialog.year, dialog.utPacked).julianDay +
           fraction / 86400.0 + (pastClock - offsetSeconds) / 86400.0;
}

// What an HDU's header says of the photograph.
struct HduKeys {
    std::string rowOrder;
    std::optional<double> exposure, focalLength, pixelSize;
    std::optional<double> start, middle;  // Julian Days (UT)
    std::string timeProblem;  // a date keyword that could not be read, named with its value

    // Takes what this header lacks from another (the primary header): the instant as a whole.
    void inherit(const HduKeys& primary) {
        if (rowOrder.empty())
            rowOrder = primary.rowOrder;
        if (!exposure)
            exposure = primary.exposure;
        if (!focalLength)
            focalLength = primary.focalLength;
        if (!pixelSize)
            pixelSize = primary.pixelSize;
        if (!start && !middle) {
            start = primary.start;
            middle = primary.middle;
            if (timeProblem.empty())
                timeProblem = primary.timeProblem;
        }
    }
};

HduKeys keysOf(fitsfile* file) {
    HduKeys keys;
    keys.rowOrder = stringKey(file, "ROWORDER").value_or("");
    keys.exposure = numberKey(file, "EXPTIME");
    if (!keys.exposure)
        keys.exposure = numberKey(file, "EXPOSURE");
    if (keys.exposure && !(*keys.exposure >= 0 && *keys.exposure < 1e7))
        keys.exposure.reset();
    keys.focalLength = numberKey(file, "FOCALLEN");
    keys.pixelSize = numberKey(file, "XPIXSZ");
    // The clock of a date without one: TIME-OBS, or UT as older headers have it.
    std::string clock = stringKey(file, "TIME-OBS").value_or("");
    if (clock.empty())
        clock = stringKey(file, "UT").value_or("");
    // A date that cannot be read is said by its keyword and value, when nothing else gives the
    // instant.
    std::string problem;
    auto unread = [&problem](const char* keyword, const std::string& value) {
        if (problem.empty())
            problem = std::string(keyword) + " '" + messageText(value, messageValueLimit) +
                      "' is not a date and time of the form YYYY-MM-DDThh:mm:ss[.sss] (with an "
                      "optional Z or offset from UT)";
    };
    if (auto average = stringKey(file, "DATE-AVG")) {
        keys.middle = fitsDateJulianDay(*average, "");
        if (!keys.middle)
            unread("DATE-AVG", *average);
    }
    if (auto start = stringKey(file, "DATE-OBS")) {
        keys.start = fitsDateJulianDay(*start, clock);
        if (!keys.start)
            unread("DATE-OBS", clock.empty() || start->find('T') != std::string::npos
                                   ? *start
                                   : *start + "' with TIME-OBS '" + clock);
    }
    if (!keys.start)
        if (auto mjd = numberKey(file, "MJD-OBS"); mjd && *mjd > -1e6 && *mjd < 1e6)
            keys.start = *mjd + 2400000.5;
    if (!keys.start && !keys.middle)
        keys.timeProblem = problem;
    return keys;
}

// Moves to the first HDU holding an image of two or three axes.
bool findImage(fitsfile* file, int& status, std::string& error) {
    int hdus = 0;
    if (fits_get_num_hdus(file, &hdus, &status) != 0) {
        error = fitsProblem(status);
        return false;
    }
    for (int hdu = 1; hdu <= hdus; ++hdu) {
        int type = 0;
        if (fits_movabs_hdu(file, hdu, &type, &status) != 0) {
            error = fitsProblem(status);
            return false;
        }
        int axes = 0;
        if (type == IMAGE_HDU && fits_get_img_dim(file, &axes, &status) == 0 && axes >= 2)
            return true;
        status = 0;
    }
    error = "the FITS file holds no image";
    return false;
}

// Whether a header card's keyword is one whose value cfitsio takes as a whole number to lay out
// the file (an array's size, a table's columns, a compressed image's tiles).
bool sizeKeyword(std::string_view keyword) {
    for (std::string_view stem : {"NAXIS", "ZNAXIS", "ZTILE"})
        if (keyword.substr(0, stem.size()) == stem &&
            keyword.find_first_not_of("0123456789", stem.size()) == std::string_view::npos)
            return true;
    for (std::string_view name : {"BITPIX", "ZBITPIX", "PCOUNT", "GCOUNT", "TFIELDS", "THEAP"})
        if (keyword == name)
            return true;
    return false;
}

// Given the file's bytes; checks that in every header (the primary and each extension, found by
// the sizes the headers give) the keywords of sizes have whole numbers for values. cfitsio reads
// an unreadable NAXIS1 of a table as a number it never set, and allocates by it.
bool headerSizesReadable(std::span<const std::uint8_t> bytes, std::string& error) {
    std::size_t at = 0;
    for (int hdu = 0; hdu < 1000 && at < bytes.size(); ++hdu) {
        long long bitpix = 0, axes = 0, pcount = 0, gcount = 1;
        std::vector<long long> length;
        std::vector<std::string> seen;
        bool ended = false;
        std::size_t card = at;
        for (; card + 80 <= bytes.size() && !ended; card += 80) {
            const std::string_view text(reinterpret_cast<const char*>(bytes.data() + card), 80);
            std::string_view keyword = text.substr(0, 8);
            while (!keyword.empty() && keyword.back() == ' ')
                keyword.remove_suffix(1);
            if (keyword == "END") {
                ended = true;
                break;
            }
            if (!sizeKeyword(keyword) || text.substr(8, 2) != "= ")
                continue;
            seen.emplace_back(keyword);
            std::string_view value = text.substr(10);
            value = value.substr(0, value.find('/'));
            const std::size_t first = value.find_first_not_of(' ');
            const std::size_t last = value.find_last_not_of(' ');
            value = first == std::string_view::npos ? std::string_view()
                                                    : value.substr(first, last - first + 1);
            const std::string_view digits =
                !value.empty() && (value[0] == '-' || value[0] == '+') ? value.substr(1) : value;
            if (digits.empty() || digits.size() > 15 ||
                digits.find_first_not_of("0123456789") != std::string_view::npos) {
                error = "the FITS header's " + std::string(keyword) + " '" +
                        messageText(value, messageValueLimit) + "' is not a whole number";
                return false;
            }
            const long long number = std::stoll(std::string(value));
            if (keyword == "BITPIX")
                bitpix = number;
            else if (keyword == "NAXIS")
                axes = number;
            else if (keyword == "PCOUNT")
                pcount = number;
            else if (keyword == "GCOUNT")
                gcount = number;
            else if (keyword.substr(0, 5) == "NAXIS")
                length.push_back(number);
        }
        // A header without its END card, or without the sizes it must give, is read by cfitsio
        // with sizes it never set.
        const std::string_view start(reinterpret_cast<const char*>(bytes.data() + at),
                                     std::min<std::size_t>(80, bytes.size() - at));
        std::vector<std::string> needed = {"BITPIX", "NAXIS"};
        for (long long k = 1; k <= axes && k <= 999; ++k)
            needed.push_back("NAXIS" + std::to_string(k));
        if (start.substr(0, 8) == "XTENSION") {
            needed.insert(needed.end(), {"PCOUNT", "GCOUNT"});
            if (start.find("TABLE") != std::string_view::npos)
                needed.push_back("TFIELDS");
        }
        if (!ended) {
            error = "the FITS file's header " + std::to_string(hdu + 1) + " has no END card";
            return false;
        }
        for (const std::string& name : needed)
            if (std::find(seen.begin(), seen.end(), name) == seen.end()) {
                error = "the FITS file's header " + std::to_string(hdu + 1) + " lacks " + name;
                return false;
            }
        // The next header follows this one's data, in whole records.
        long long data = axes > 0 && !length.empty() ? 1 : 0;
        for (std::size_t k = 0; k < length.size() && k < static_cast<std::size_t>(axes); ++k)
            data = length[k] < 0 || (length[k] > 0 && data > (1LL << 50) / length[k])
                       ? -1
                       : data * length[k];
        if (data < 0 || pcount < 0 || pcount > (1LL << 50) || gcount < 0 || gcount > 1000)
            return true;  // cfitsio refuses such sizes itself
        data = (bitpix < 0 ? -bitpix : bitpix) / 8 * gcount * (pcount + data);
        const std::size_t headerEnd = (card / 2880 + 1) * 2880;
        const std::size_t dataRecords = static_cast<std::size_t>((data + 2879) / 2880) * 2880;
        if (dataRecords > bytes.size() - std::min(bytes.size(), headerEnd))
            return true;
        at = headerEnd + dataRecords;
    }
    return true;
}

}  // namespace

std::optional<Photo> readFitsPhoto(std::span<const std::uint8_t> bytes, std::string& error) {
    if (!headerSizesReadable(bytes, error))
        return std::nullopt;
    // cfitsio reads a memory file in whole records of 2880 bytes: the last one is padded here
    // (with zeros, which no header holds) so that it never reads past the bytes.
    std::vector<std::uint8_t> records(bytes.begin(), bytes.end());
    records.resize(std::max<std::size_t>(1, (bytes.size() + 2879) / 2880) * 2880, 0);
    void* memory = records.data();
    std::size_t size = records.size();
    fitsfile* file = nullptr;
    int status = 0;
    if (fits_open_memfile(&file, "photo", READONLY, &memory, &size, 0, nullptr, &status) != 0) {
        error = fitsProblem(status);
        fits_clear_errmsg();
        return std::nullopt;
    }
    struct Closer {
        fitsfile* file;
        ~Closer() {
            int ignored = 0;
            fits_close_file(file, &ignored);
            fits_clear_errmsg();
        }
    } closer{file};
    if (!findImage(file, status, error))
        return std::nullopt;
    int axes = 0;
    long size3[3] = {1, 1, 1};
    if (fits_get_img_dim(file, &axes, &status) != 0 || fits_get_img_size(file, 3, size3, &status)) {
        error = fitsProblem(status);
        return std::nullopt;
    }
    long planes = axes >= 3 ? size3[2] : 1;
    for (int axis = 4; axis <= axes; ++axis) {
        long more[9] = {};
        if (axes > 9 || fits_get_img_size(file, axes, more, &status) != 0 || more[axis - 1] != 1) {
            error = "the FITS image has more than three axes";
            return std::nullopt;
        }
    }
    const long width = size3[0], height = size3[1];
    if (!photoSizeAllowed(width, height, planes, error))
        return std::nullopt;

    // cfitsio reads a memory file's missing end as if it were there: the data must be whole, and
    // each tile of a tile-compressed image whole and sound (fits_tiles.h).
    int bitpix = 0;
    LONGLONG headStart = 0, dataStart = 0, dataEnd = 0;
    if (fits_get_img_type(file, &bitpix, &status) != 0 ||
        fits_get_hduaddrll(file, &headStart, &dataStart, &dataEnd, &status) != 0) {
        error = fitsProblem(status);
        return std::nullopt;
    }
    const LONGLONG dataBytes =
        static_cast<LONGLONG>(width) * height * planes * (std::abs(bitpix) / 8);
    int ignored = 0;
    const bool compressed = fits_is_compressed_image(file, &ignored) != 0;
    if (compressed && !compressedTilesReadable(file, static_cast<std::int64_t>(bytes.size()),
                                               std::int64_t{width} * height * planes, error))
        return std::nullopt;
    if (!compressed &&
        (dataStart < 0 || dataStart + dataBytes > static_cast<LONGLONG>(bytes.size()))) {
        error = "the FITS file is truncated: its image needs " + std::to_string(dataBytes) +
                " bytes of data";
        return std::nullopt;
    }
    Photo photo;
    photo.format = "FITS";
    const std::string bayer = stringKey(file, "BAYERPAT").value_or("");
    photo.cellSize = planes == 1 && !bayer.empty() && width >= 2 && height >= 2 ? 2 : 1;
    photo.width = static_cast<int>(width / photo.cellSize);
    photo.height = static_cast<int>(height / photo.cellSize);
    photo.pixels.assign(static_cast<std::size_t>(photo.width) * photo.height, 0.0f);
    std::vector<float> row(static_cast<std::size_t>(width));
    float blank = std::numeric_limits<float>::quiet_NaN();
    for (long plane = 1; plane <= planes; ++plane) {
        for (long y = 1; y <= height; ++y) {
            long first[3] = {1, y, plane};
            int anyBlank = 0;
            if (fits_read_pix(file, TFLOAT, first, width, &blank, row.data(), &anyBlank, &status) !=
                0) {
                error = fitsProblem(status);
                return std::nullopt;
            }
            const long cellY = (y - 1) / photo.cellSize;
            if (cellY >= photo.height)
                continue;
            float* out = photo.pixels.data() + static_cast<std::size_t>(cellY) * photo.width;
            for (long x = 0; x < photo.width * photo.cellSize; ++x)
                out[x / photo.cellSize] += row[static_cast<std::size_t>(x)];
        }
    }
    float largest = -std::numeric_limits<float>::infinity();
    for (float value : photo.pixels)
        if (value > largest)
            largest = value;
    photo.saturation = largest;

    // The keywords of the image's HDU, and for those it lacks the primary header's (an image in
    // an extension commonly leaves the instant and the exposure to the primary header).
    HduKeys keys = keysOf(file);
    int hdu = 1;
    fits_get_hdu_num(file, &hdu);
    if (hdu > 1) {
        int type = 0, moved = 0;
        if (fits_movabs_hdu(file, 1, &type, &moved) == 0) {
            keys.inherit(keysOf(file));
            fits_movabs_hdu(file, hdu, &type, &moved);
        }
    }
    photo.firstRowAtTop = keys.rowOrder.rfind("TOP-DOWN", 0) == 0;
    photo.exposureSeconds = keys.exposure;
    photo.focalLengthMm = keys.focalLength;
    photo.pixelSizeUm = keys.pixelSize;
    // XPIXSZ is the size of a pixel after binning (XBINNING), as the SBIG convention has it.
    if (photo.cellSize == 2 && photo.pixelSizeUm)
        *photo.pixelSizeUm *= 2;
    photo.startJulianDayUt = keys.start;
    photo.timeProblem = keys.timeProblem;
    photo.middleJulianDayUt = keys.middle;

    char* header = nullptr;
    int cards = 0;
    if (fits_hdr2str(file, 0, nullptr, 0, &header, &cards, &status) == 0 && header != nullptr)
        photo.wcsHeader.assign(header, static_cast<std::size_t>(cards) * 80);
    if (header != nullptr)
        fits_free_memory(header, &status);
    return photo;
}

}  // namespace uf
