// Typed numeric lines: the reading rules, and a randomized run of the line input over any bytes
// (run under the sanitizers by `make test`).
#include "console/number_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_text.h"
#include "doubles/key_queue.h"
#include "numbers/number_text.h"

namespace uf {
namespace {

TEST(NumberLine, FieldsAreReadLikeParseNumber) {
    std::vector<double> values;
    // Blanks are dropped wherever they stand, so the fields are 1.5e1 and -2d-1.
    ASSERT_EQ(parseNumberLine(" 1 . 5 e 1 ,- 2d-1", 2, values), NumberLineResult::accepted);
    EXPECT_EQ(values, (std::vector<double>{parseNumber(" 1 . 5 e 1 "), parseNumber("- 2d-1")}));
    EXPECT_EQ(values, (std::vector<double>{15, -0.2}));
    ASSERT_EQ(parseNumberLine("\t1\r\n", 1, values), NumberLineResult::accepted);
    EXPECT_EQ(values, std::vector<double>{1});
    EXPECT_EQ(parseNumberLine("1e999", 1, values), NumberLineResult::overflow);
    // The 1 from the call before is gone: a line that overflows leaves no old values behind.
    EXPECT_TRUE(values.empty());
    // Overflow depends on the value, not on the exponent as written: 0.01e311 is 1e309, too large,
    // while the zeros in front of 1e308 below add nothing to its size.
    EXPECT_EQ(parseNumberLine("0.01e311", 1, values), NumberLineResult::overflow);
    EXPECT_EQ(parseNumberLine("1e-400", 1, values), NumberLineResult::accepted);
    EXPECT_EQ(parseNumberLine("000000000000000000001e308", 1, values), NumberLineResult::accepted);
    EXPECT_EQ(values, std::vector<double>{1e308});
    // An exponent of 2000 digits fits no integer type, yet its sign must still decide between
    // overflow and a result of 0.
    EXPECT_EQ(parseNumberLine("1e" + std::string(2000, '9'), 1, values),
              NumberLineResult::overflow);
    EXPECT_EQ(parseNumberLine("1e-" + std::string(2000, '9'), 1, values),
              NumberLineResult::accepted);
    EXPECT_EQ(parseNumberLine(std::string(2000, '9'), 1, values), NumberLineResult::overflow);
    EXPECT_EQ(parseNumberLine("." + std::string(2000, '0') + "1", 1, values),
              NumberLineResult::accepted);
    EXPECT_EQ(parseNumberLine("1,2", 1, values), NumberLineResult::rejected);
    EXPECT_EQ(parseNumberLine("1 2 3", 3, values), NumberLineResult::rejected);
    // An exponent needs a digit before it, although an empty field or a lone point would be
    // accepted.
    EXPECT_EQ(parseNumberLine("E5", 1, values), NumberLineResult::rejected);
}

// The independent statement of the rules for the randomized run: the edited line with blanks
// removed must be count fields joined by commas, each of this form.
bool fieldIsWellFormed(const std::string& field) {
    // The first alternative has at least one digit and may have an exponent, whose own digits may
    // be absent, as in "1E". The second is a bare sign, a point or nothing, and takes no exponent.
    // The pattern is static so that it is compiled once for the thousands of fields.
    static const std::regex form(R"([+-]?(?:(?:\d+\.?\d*|\.\d+)(?:[DdEe][+-]?\d*)?|\.?))");
    return std::regex_match(field, form);
}

// The line the input keeps from a key sequence: printable characters up to 255, Backspace
// taking back the last, everything else ignored.
std::string editedLine(const std::vector<std::string>& keys) {
    std::string line;
    for (const std::string& key : keys) {
        // Bytes from 128 up would be negative in a signed char and fail the test for 32 and above;
        // here they are kept as printable.
        const auto c = static_cast<unsigned char>(key[0]);
        if (c == 8) {
            if (!line.empty())
                line.pop_back();
        } else if (key.size() == 1 && c >= 32 && c != 127 && line.size() < 255) {
            line += key[0];
        }
    }
    return line;
}

TEST(NumberLine, RandomLinesEndInNumbersOrRedoFromStart) {
    // A fixed seed, so a failing trial comes back in the next run.
    std::mt19937 random(20240517);
    // Forty digits against a few of everything else, so that a useful share of the lines is well
    // formed.
    const std::string alphabet = "0123456789012345678901234567890123456789.,,,+-eEdD  \t\b\bx";
    for (int trial = 0; trial < 3000; ++trial) {
        const int count = 1 + trial % 3;
        std::vector<std::string> keys;
        // Every tenth trial may have up to 400 keys, enough to pass the limit of 255.
        const int length =
            std::uniform_int_distribution<int>(0, trial % 10 == 0 ? 400 : 30)(random);
        for (int i = 0; i < length; ++i) {
            // Of twenty keys, on average one is any byte but zero, one is an extended key and the
            // rest come from the alphabet.
            const int kind = std::uniform_int_distribution<int>(0, 19)(random);
            if (kind == 0) {
                keys.emplace_back(
                    1, static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random)));
            } else if (kind == 1) {
                keys.push_back(std::string(1, '\0') + "8");
            } else {
                keys.emplace_back(1, alphabet[std::uniform_int_distribution<std::size_t>(
                                         0, alphabet.size() - 1)(random)]);
            }
            // Enter in the middle would end the line early; the only one is pushed after the loop,
            // so all keys belong to one line.
            if (keys.back() == "\r")
                keys.back() = "0";
        }
        KeyQueue queue;
        for (const std::string& key : keys)
            queue.push(key);
        queue.push("\r");
        Console console(queue);
        console.setGraphicsMode();
        // Starting on every row in turn brings in lines that wrap and scroll at the bottom.
        console.locate(static_cast<std::int16_t>(1 + trial % 30), 1);
        bool accepted = true;
        std::vector<double> values;
        try {
            values = console.inputNumber("N", count);
        } catch (const ProgramExit&) {
            accepted = false;  // asked again, and no keys were left
        }
        ASSERT_LE(*std::max_element(console.raster().begin(), console.raster().end()), 15);

        // The reference: split the edited line at commas and check each field.
        const std::string line = editedLine(keys);
        // Begins with one empty field, so a line with k commas has k + 1 fields and an empty line
        // has one.
        std::vector<std::string> fields(1);
        for (char c : line) {
            if (c == ',') {
                fields.emplace_back();
            } else if (c != ' ' && c != '\t') {
                fields.back() += c;
            }
        }
        bool wellFormed = static_cast<int>(fields.size()) == count;
        for (const std::string& f : fields)
            wellFormed = wellFormed && fieldIsWellFormed(f);
        std::vector<double> parsed;
        if (wellFormed) {
            for (const std::string& f : fields)
                parsed.push_back(parseNumber(f));
        }
        // parseNumber returns an infinity for a number too large, which is how the reference
        // learns of an overflow.
        bool overflow = false;
        for (double v : parsed)
            overflow = overflow || std::isinf(v);
        ASSERT_EQ(accepted, wellFormed && !overflow) << '"' << line << '"';
        if (accepted) {
            ASSERT_EQ(values.size(), static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                ASSERT_TRUE(values[i] == parsed[i] ||
                            (std::isnan(values[i]) && std::isnan(parsed[i])))
                    << '"' << line << '"';
            }
        } else {
            // The answer stands right above the new prompt.
            const int promptRow = console.cursorRow();
            ASSERT_EQ(screenRow(console.raster(), promptRow).substr(0, 3), "N? ");
            ASSERT_EQ(screenRow(console.raster(), promptRow - 1).substr(0, 16), "Redo from start ")
                << '"' << line << '"';
            if (wellFormed && overflow) {
                ASSERT_EQ(screenRow(console.raster(), promptRow - 2).substr(0, 9), "Overflow ");
            }
        }
    }
}

TEST(NumberLine, ParseNumberTakesAnyBytes) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 2000; ++trial) {
        // Mostly up to 40 bytes, but up to 5000 in every fiftieth trial.
        std::string text(std::uniform_int_distribution<int>(0, trial % 50 == 0 ? 5000 : 40)(random),
                         ' ');
        for (char& c : text) {
            // Even trials take any byte, zero included; odd ones take the 19 characters numbers
            // are made of, which gets much further into the reading.
            c = trial % 2 == 0
                    ? static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random))
                    : "0123456789.+-eEdD ,"[std::uniform_int_distribution<int>(0, 18)(random)];
        }
        // The number is read from its own characters alone: what follows it plays no part.
        const ScannedNumber scanned = scanNumber(text);
        ASSERT_LE(scanned.length, text.size());
        const double value = parseNumber(text);
        // Cutting the text where the scan stopped must not change the result.
        const double head = parseNumber(std::string_view(text).substr(0, scanned.length));
        ASSERT_FALSE(std::isnan(value));
        ASSERT_EQ(value, head);
        // -0.0 equals 0.0, so the comparison above would miss a lost sign.
        ASSERT_EQ(std::signbit(value), std::signbit(head));
        ASSERT_EQ(value, scanned.value);
        // An accepted line gives exactly the numbers asked for, and only finite ones.
        const int count = 1 + trial % 3;
        std::vector<double> values;
        // The same text now goes through the line rules, which may refuse what parseNumber reads
        // in part; only accepted lines promise anything about the values.
        if (parseNumberLine(text, count, values) == NumberLineResult::accepted) {
            ASSERT_EQ(values.size(), static_cast<std::size_t>(count));
            for (const double v : values)
                ASSERT_TRUE(std::isfinite(v)) << '"' << text << '"';
        }
    }
}

}  // namespace
}  // namespace uf
