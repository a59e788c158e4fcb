#include "ephemeris/star_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "numbers/decimal_conversion.h"
#include "numbers/message_text.h"

namespace uf {
namespace {

constexpr std::array<std::string_view, 3> raNames = {"ra", "ra_icrs", "raj2000"};
constexpr std::array<std::string_view, 3> decNames = {"dec", "de_icrs", "dej2000"};
constexpr std::array<std::string_view, 5> magNames = {"phot_g_mean_mag", "gmag", "mag", "vmag",
                                                      "vtmag"};
constexpr std::array<std::string_view, 2> pmDecNames = {"pmdec", "pmde"};
constexpr std::array<std::string_view, 2> epochNames = {"ref_epoch", "epoch"};
constexpr double defaultEpoch = 2016.0;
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

// The fields of one CSV line, blanks around them removed; false on an unterminated quote or
// text after a closing quote.
bool splitFields(std::string_view line, std::vector<std::string>& fields, std::string& problem) {
    fields.clear();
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
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field += line[i++];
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
            field = std::string(trimmed(line.substr(i, end - i)));
            i = end;
        }
        fields.push_back(std::move(field));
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

}  // namespace

bool parseStarCsv(std::string_view text, const std::string& fileName,
                  std::vector<CatalogueStar>& stars, std::string& error) {
    stars.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);  // a UTF-8 byte order mark
    std::vector<std::string> header;
    std::optional<std::size_t> raColumn, decColumn, magColumn, pmRaColumn, pmDecColumn, epochColumn;
    std::vector<std::string> fields;
    std::string problem;
    std::uint64_t lineNumber = 0;
    const std::string name = messageText(fileName);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string_view content = trimmed(line);
        if (content.empty() || content.front() == '#')
            continue;
        const std::string where = name + " line " + std::to_string(lineNumber) + ": ";
        if (!splitFields(line, fields, problem)) {
            error = where + problem;
            return false;
        }

        if (header.empty()) {
            for (const std::string& name : fields)
                header.push_back(lowerCase(name));
            raColumn = findColumn(header, raNames);
            decColumn = findColumn(header, decNames);
            magColumn = findColumn(header, magNames);
            pmRaColumn = findColumn(header, std::array<std::string_view, 1>{"pmra"});
            pmDecColumn = findColumn(header, pmDecNames);
            epochColumn = findColumn(header, epochNames);
            if (!raColumn)
                error = where + "no right ascension column (ra, ra_icrs or raj2000) in the header";
            else if (!decColumn)
                error = where + "no declination column (dec, de_icrs or dej2000) in the header";
            else if (!magColumn)
                error = where +
                        "no magnitude column (phot_g_mean_mag, gmag, mag, vmag or vtmag) in "
                        "the header";
            else if (pmRaColumn.has_value() != pmDecColumn.has_value())
                error = where + "a proper motion needs both pmra and pmdec";
            if (!error.empty())
                return false;
            continue;
        }

        if (fields.size() != header.size()) {
            error = where + std::to_string(fields.size()) + " fields, the header has " +
                    std::to_string(header.size());
            return false;
        }
        // Reads the number in `column` into value; an empty field keeps the value given.
        const auto number = [&](std::size_t column, double& value, bool required) {
            const std::string& field = fields[column];
            if (field.empty() && !required)
                return true;
            if (!parseDouble(field, value)) {
                error = where + messageText(header[column], messageValueLimit) + " " +
                        quoted(field) + " is not a number";
                return false;
            }
            return true;
        };
        if (fields[*magColumn].empty())
            continue;  // no magnitude: no limit can place the star
        CatalogueStar star;
        star.epochYear = defaultEpoch;
        if (!number(*raColumn, star.raDeg, true) || !number(*decColumn, star.decDeg, true) ||
            !number(*magColumn, star.magnitude, true))
            return false;
        if (pmRaColumn && (!number(*pmRaColumn, star.pmRaMasPerYear, false) ||
                           !number(*pmDecColumn, star.pmDecMasPerYear, false)))
            return false;
        if (epochColumn && !number(*epochColumn, star.epochYear, false))
            return false;
        if (!(star.raDeg >= 0 && star.raDeg <= 360)) {
            error = where + messageText(header[*raColumn]) + " " + quoted(fields[*raColumn]) +
                    " is not a right ascension in degrees (0 to 360)";
            return false;
        }
        if (!(star.decDeg >= -90 && star.decDeg <= 90)) {
            error = where + messageText(header[*decColumn]) + " " + quoted(fields[*decColumn]) +
                    " is not a declination in degrees (-90 to 90)";
            return false;
        }
        if (!(star.epochYear >= earliestEpoch && star.epochYear <= latestEpoch)) {
            error = where + messageText(header[*epochColumn]) + " " + quoted(fields[*epochColumn]) +
                    " is not a catalogue epoch (a Julian year from 1000 to 3000)";
            return false;
        }
        if (!(std::hypot(star.pmRaMasPerYear, star.pmDecMasPerYear) <= fastestMasPerYear)) {
            error = where + messageText(header[*pmRaColumn]) + " " + quoted(fields[*pmRaColumn]) +
                    " and " + messageText(header[*pmDecColumn]) + " " +
                    quoted(fields[*pmDecColumn]) +
                    " are faster than any star (at most 20000 mas/yr)";
            return false;
        }
        stars.push_back(star);
    }
    if (header.empty()) {
        error = name + " line " + std::to_string(std::max<std::uint64_t>(lineNumber, 1)) +
                ": no header line";
        return false;
    }
    return true;
}

}  // namespace uf
