// The characters of a settings file checked before toml++ parses it: beyond ASCII only in
// strings and comments, and never where its 3.3.0 parser tests them for blanks.
#include "settings/toml_characters.h"

#include <gtest/gtest.h>
#include <toml++/impl/version.h>

#include <array>
#include <string>

namespace uf {
namespace {

TEST(TomlCharacters, BeyondAsciiOnlyInStringsAndComments) {
    struct Case {
        std::string text;
        std::string problem;
        std::size_t line;
    };
    const std::string outside = "a character beyond ASCII outside a string or comment";
    const Case cases[] = {
        {"stars = \"/home/jos\xC3\xA9/stars.csv\"\n", "", 0},
        {"# caf\xC3\xA9\nsite = '52,4'  # \xE2\x99\x85\n", "", 0},
        {"\xEF\xBB\xBFmirror = true\n", "", 0},
        {"a = \"\"\"x\ny\xC2\xA1\"\"\"\nb = '''\xC2\xA1'''''\n", "", 0},
        {"a = \"\\\"\xC2\xA1\"\n", "", 0},              // an escaped quote does not end the string
        {"a = \"\"\"\"\"\" \xC2\xA1\"\n", outside, 1},  // """ "" """: the quotes end it
        // Where toml++ 3.3.0 reaches __builtin_unreachable:
        {"mirror = true\n\xC2\xA1\n", outside, 2},  // U+00A1 where a key may start
        {"mirror\xC2\xA1 = true\n", outside, 1},    // right after a bare key
        {"mirror = t\xC2\xA1\n", outside, 1},       // inside a boolean
        {"a = \"x\"\xE3\x80\x81\n", outside, 1},    // U+3001 after a string
        {"a = \"\"\"\\\xC2\xA1\"\"\"\n", "a character beyond ASCII after a backslash", 1},
        {"a = \"\"\"\\\n\n  \xC2\xA1\"\"\"\n",
         "a character beyond ASCII after a line-ending backslash", 3},
        {"a = \"\\\xC2\xA1\"\n", "a character beyond ASCII after a backslash", 1},
        {"# fine\na = \"\xFF\"\n", "bytes that are not UTF-8", 2},
        {"a = \"x\n\xC2\xA1 = 1\n", outside, 2},  // an unclosed string ends with its line
        {"d = 1979-05-27 07:32:00\ns = \"\xC2\xA1\" # \xC2\xA1\n", "", 0},
        {"a = [{ k = \"\xC2\xA1\" }, { j = 1 },]\n", "", 0},
        {"a = 1979-05-27 07:32:00 junk\n# \xC2\xA1\n", outside, 2},  // past a fault, no comment
        {"a = [[[1[[\"52'''\xC2\xA1\n", outside, 1},  // toml++ reads "1[[..." as one value
        // A quote opens a string only where TOML has one: after "50" it is part of the value.
        {"site =50'\xC2\xA1#''''\n", outside, 1},
        {"[ \"t\xC2\xA1\" ]\na.'k\xC2\xA1' = [\n  \"\xC2\xA1\", # c\n  '\xC2\xA1',\n]\n", "", 0},
        {"x = { a = \"\xC2\xA1\", b = '\xC2\xA1' }\n", "", 0},
    };
    for (const Case& c : cases) {
        std::size_t line = 0;
        EXPECT_EQ(tomlCharacterProblem(c.text, line), c.problem) << c.text;
        if (!c.problem.empty()) {
            EXPECT_EQ(line, c.line) << c.text;
        }
    }
}

// The guard holds for the toml++ it was fuzzed with. Another version may fault elsewhere, or
// nowhere: run the settings fuzzer (make fuzz) on the reader with the guard and without it, then
// set tomlGuardVersion.
TEST(TomlCharacters, GuardMadeForTheInstalledTomlPlusPlus) {
    const std::array<int, 3> installed = {TOML_LIB_MAJOR, TOML_LIB_MINOR, TOML_LIB_PATCH};
    EXPECT_EQ(installed, tomlGuardVersion)
        << "toml++ " << installed[0] << "." << installed[1] << "." << installed[2]
        << " is installed; the guard of settings/toml_characters.h was made for "
        << tomlGuardVersion[0] << "." << tomlGuardVersion[1] << "." << tomlGuardVersion[2];
}

}  // namespace
}  // namespace uf
