#include "ephemeris/star_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "numbers/decimal_conversion.h"
#include "numbers/message_text.h"
#include "numbers/text_lines.h"

namespace uf {
namespace {

constexpr std::array<std::string_view, 3> raNames = {"ra", "ra_icrs", "raj2000"};
constexpr std::array<std::string_view, 3> decNames = {"dec", "de_icrs", "dej2000"};
constexpr std::array<std::string_view, 5> magNames = {"phot_g_mean_mag", "gmag", "mag", "vmag",
                                                      "vtmag"};
constexpr std::array<std::string_view, 2> pmDecNames = {"pmdec", "pmde"};
constexpr std::array<std::string_view, 2> epochNames = {"ref_epoch", "epoch"};
constexpr double defaultEpoch = 2016.0;
// VizieR's RAJ2000 and DEJ2000 are the places carried to the epoch J2000.0 (its Epoch column, when
// exported beside them, is that of RA_ICRS and DE_ICRS): places read from them are of 2000.0.
constexpr std::string_view j2000RaName = "raj2000";
constexpr double j2000Epoch = 2000.0;
// The epochs and proper motions a catalogue can hold: a position measured within a millennium
// of now, a star no faster than twice Barnard's star (10.4"/yr). Beyond them a value is a typo
// (20160 for 2016.0, a motion in the wrong unit).
constexpr double earliestEpoch = 1000, latestEpoch = 3000;
constexpr double fastestMasPerYear = 20000;

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string lowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The fields of one CSV line, blanks around them removed, in fields; or, when fields is null,
// their number alone in count (nothing is built, so that a line of many empty fields costs no
// memory). False on an unterminated quote or text after a closing quote.
bool splitFields(std::string_view line, std::vector<std::string>* fields, std::size_t& count,
                 std::string& problem) {
    if (fields != nullptr)
        fields->clear();
    count = 0;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::string field;
        if (i < line.size() && line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        if (fields != nullptr)
                            field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (fields != nullptr)
                    field += line[i];
                ++i;
            }
            if (!closed) {
                problem = "a quoted field has no closing quote";
                return false;
            }
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            if (i < line.size() && line[i] != ',') {
                problem = "text after a closing quote";
                return false;
            }
        } else {
            const std::size_t end = std::min(line.find(',', i), line.size());
            if (fields != nullptr)
                field = std::string(trimmed(line.substr(i, end - i)));
            i = end;
        }
        ++count;
        if (fields != nullptr)
            fields->push_back(std::move(field));
        if (i >= line.size())
            return true;
        ++i;  // the comma
    }
}

// The column of the first name of `names` in the header, if any.
template <std::size_t N>
std::optional<std::size_t> findColumn(const std::vector<std::string>& header,
                                      const std::array<std::string_view, N>& names) {
    for (std::string_view name : names)
        for (std::size_t c = 0; c < header.size(); ++c)
            if (header[c] == name)
                return c;
    return std::nullopt;
}

// A finite decimal number, the whole field (parseFiniteNumber).
bool parseDouble(std::string_view text, double& value) {
    const std::optional<double> number = parseFiniteNumber(text);
    if (number)
        value = *number;
    return number.has_value();
}

// A field of the file as a message quotes it: control characters escaped, a long one cut.
std::string quoted(std::string_view s) {
    std::string out(1, '"');
    out.append(messageText(s, messageValueLimit));
    out.push_back('"');
    return out;
}

// The columns a catalogue's header names.
struct StarColumns {
    std::vector<std::string> header;  // the header's names in lower case; empty before it
    std::optional<std::size_t> ra, dec, mag, pmRa, pmDec, epoch;
    double epochYear = defaultEpoch;  // the places' epoch when no epoch column gives it
};

// Given the fields of the header line; returns its columns, or the problem with them ("" when
// there is none).
std::string readHeader(const std::vector<std::string>& fields, StarColumns& columns) {
    for (const std::string& name : fields)
        columns.header.push_back(lowerCase(name));
    const std::vector<std::string>& header = columns.header;
    columns.ra = findColumn(header, raNames);
    columns.dec = findColumn(header, decNames);
    columns.mag = findColumn(header, magNames);
    columns.pmRa = findColumn(header, std::array<std::string_view, 1>{"pmra"});
    columns.pmDec = findColumn(header, pmDecNames);
    columns.epoch = findColumn(header, epochNames);
    if (!columns.ra)
        return "no right ascension column (ra, ra_icrs or raj2000) in the header";
    if (header[*columns.ra] == j2000RaName) {
        columns.epochYear = j2000Epoch;
        columns.epoch.reset();
    }
    if (!columns.dec)
        return "no declination column (dec, de_icrs or dej2000) in the header";
    if (!columns.mag)
        return "no magnitude column (phot_g_mean_mag, gmag, mag, vmag or vtmag) in the header";
    if (columns.pmRa.has_value() != columns.pmDec.has_value())
        return "a proper motion needs both pmra and pmdec";
    return "";
}

// What one data row gives: a star, no star (no magnitude) or a problem.
enum class RowResult { star, none, problem };

// Given the fields of a data row and the header's columns; returns the row's star in `star`, or
// the problem in `problem`.
RowResult readStarRow(const std::vector<std::string>& fields, const StarColumns& columns,
                      CatalogueStar& star, std::string& problem) {
    const std::vector<std::string>& header = columns.header;
    // Reads the number in `column` into value; an empty field keeps the value given.
    const auto number = [&](std::size_t column, double& value, bool required) {
        const std::string& field = fields[column];
        if (field.empty() && !required)
            return true;
        if (!parseDouble(field, value)) {
            problem = messageText(header[column], messageValueLimit) + " " + quoted(field) +
                      " is not a number";
            return false;
        }
        return true;
    };
    if (fields[*columns.mag].empty())
        return RowResult::none;  // no magnitude: no limit can place the star
    star = CatalogueStar{};
    star.epochYear = columns.epochYear;
    if (!number(*columns.ra, star.raDeg, true) || !number(*columns.dec, star.decDeg, true) ||
        !number(*columns.mag, star.magnitude, true))
        return RowResult::problem;
    if (columns.pmRa && (!number(*columns.pmRa, star.pmRaMasPerYear, false) ||
                         !number(*columns.pmDec, star.pmDecMasPerYear, false)))
        return RowResult::problem;
    if (columns.epoch && !number(*columns.epoch, star.epochYear, false))
        return RowResult::problem;
    // The text of a column's name and field, for a message.
    const auto named = [&](std::size_t column) {
        return messageText(header[column]) + " " + quoted(fields[column]);
    };
    if (!(star.raDeg >= 0 && star.raDeg <= 360)) {
        problem = named(*columns.ra) + " is not a right ascension in degrees (0 to 360)";
        return RowResult::problem;
    }
    if (!(star.decDeg >= -90 && star.decDeg <= 90)) {
        problem = named(*columns.dec) + " is not a declination in degrees (-90 to 90)";
        return RowResult::problem;
    }
    if (!(star.epochYear >= earliestEpoch && star.epochYear <= latestEpoch)) {
        problem =
            named(*columns.epoch) + " is not a catalogue epoch (a Julian year from 1000 to 3000)";
        return RowResult::problem;
    }
    if (!(std::hypot(star.pmRaMasPerYear, star.pmDecMasPerYear) <= fastestMasPerYear)) {
        problem = named(*columns.pmRa) + " and " + named(*columns.pmDec) +
                  " are faster than any star (at most 20000 mas/yr)";
        return RowResult::problem;
    }
    return RowResult::star;
}

}  // namespace

bool parseStarCsv(std::string_view text, const std::string& fileName,
                  std::vector<CatalogueStar>& stars, std::string& error) {
    stars.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);  // a UTF-8 byte order mark
    StarColumns columns;
    std::vector<std::string> fields;
    std::string problem;
    const std::string name = messageText(fileName);
    TextLines lines(text);
    TextLine next;
    while (lines.next(next)) {
        std::string_view line = next.text;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string_view content = trimmed(line);
        if (content.empty() || content.front() == '#')
            continue;
        const std::string where = name + " line " + std::to_string(next.number) + ": ";
        if (line.size() > starLineLimit) {
            error = where + "the line is longer than " + std::to_string(starLineLimit) +
                    " bytes, the most a line of a star file may hold";
            return false;
        }
        // The fields are counted before they are built: a header of more columns than a
        // catalogue has, or a row whose count is not the header's, is refused as it is.
        std::size_t count = 0;
        if (!splitFields(line, nullptr, count, problem)) {
            error = where + problem;
            return false;
        }
        if (columns.header.empty() && count > starColumnLimit) {
            error = where + "the header has " + std::to_string(count) + " columns, more than the " +
                    std::to_string(starColumnLimit) + " read";
            return false;
        }
        if (!columns.header.empty() && count != columns.header.size()) {
            error = where + std::to_string(count) + " fields, the header has " +
                    std::to_string(columns.header.size());
            return false;
        }
        splitFields(line, &fields, count, problem);
        if (columns.header.empty()) {
            problem = readHeader(fields, columns);
            if (!problem.empty()) {
                error = where + problem;
                return false;
            }
            continue;
        }
        CatalogueStar star;
        const RowResult row = readStarRow(fields, columns, star, problem);
        if (row == RowResult::problem) {
            error = where + problem;
            return false;
        }
        if (row == RowResult::star)
            stars.push_back(star);
    }
    if (columns.header.empty()) {
        error = name + " line " + std::to_string(std::max<std::uint64_t>(lines.lineCount(), 1)) +
                ": no header line";
        return false;
    }
    return true;
}

}  // namespace uf
