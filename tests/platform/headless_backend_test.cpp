// Headless scripts: the event lines, their errors, and the timing of shot, text and state.
#include "platform/headless_backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/key_codes.h"
#include "console/screen_text.h"
#include "platform/png_file.h"

namespace uf {
namespace {

namespace fs = std::filesystem;

// A scratch directory that is the current directory while the test runs.
struct HeadlessFixture : ::testing::Test {
    fs::path previous;
    fs::path directory;
    void SetUp() override {
        // Scripts and their outputs use relative names, so the test moves into the scratch
        // directory and remembers where it came from.
        previous = fs::current_path();
        char pattern[] = "/tmp/uranus-headless-XXXXXX";
        // mkdtemp writes the chosen name over the X characters, which is why the pattern is an
        // array and not a string literal.
        directory = mkdtemp(pattern);
        fs::current_path(directory);
    }
    void TearDown() override {
        // The process steps out before the directory is removed; otherwise its current directory
        // would no longer exist for the next test.
        fs::current_path(previous);
        fs::remove_all(directory);
    }
    // Each call overwrites the same file, and the name it returns is the one that load's error
    // messages are expected to carry. Binary mode keeps "\r\n" as written.
    std::string script(const std::string& text) {
        std::ofstream("script.txt", std::ios::binary) << text;
        return "script.txt";
    }
    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

using HeadlessScript = HeadlessFixture;

TEST_F(HeadlessScript, KeysTypedLinesAndNames) {
    HeadlessBackend backend;
    std::string error;
    // The second blank after "key" is the key itself, so "key  " means the same as "key SPACE".
    // "key #" is a key press, not a comment, and the carriage return after ENTER belongs to the
    // line end.
    ASSERT_TRUE(backend.load(script("# a comment\n"
                                    "\n"
                                    "   \t\n"
                                    "  # indented comment\n"
                                    "key D\n"
                                    "key  \n"
                                    "key SPACE\n"
                                    "key esc\n"
                                    "key ENTER\r\n"
                                    "key BACKSPACE\n"
                                    "key TAB\n"
                                    "key UP\n"
                                    "key F12\n"
                                    "key #\n"
                                    "type 1, 2\n"
                                    "type\n"),
                             error))
        << error;
    // Comments and blank lines give no key. "type 1, 2" gives its four characters and then Enter,
    // and "type" alone gives just Enter, hence the two "\r" at the end.
    const std::string expected[] = {
        "D", " ", " ", "\x1b", "\r", "\b", "\t", extendedKeyText('8'), extendedKeyText('='),
        "#", "1", ",", " ",    "2",  "\r", "\r"};
    Raster screen{};
    for (const std::string& key : expected)
        EXPECT_EQ(backend.readKey(screen), key);
    testing::internal::CaptureStderr();
    // Once the events are used up a read throws instead of returning, so a program waiting for
    // input cannot hang on a finished script.
    EXPECT_THROW(backend.readKey(screen), ProgramExit);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "end of script\n");
}

TEST_F(HeadlessScript, CharactersBeyondAsciiAreOneKeyEach) {
    // Text in UTF-8: a character of the font (U+00A0 ... U+00FF) is one key press with its
    // Latin-1 code, as the window gives it; a character beyond the font gives no key.
    HeadlessBackend backend;
    std::string error;
    // The literal is split before the 2 because a hexadecimal escape takes every hex digit that
    // follows: "\xAC2" would be one escape.
    ASSERT_TRUE(backend.load(script("key \xC3\xA9\n"
                                    "type 1\xC2\xB0\xE2\x82\xAC"
                                    "2\n"),
                             error))
        << error;
    // C3 A9 is U+00E9 and becomes the byte E9; C2 B0 becomes B0. The three bytes E2 82 AC lie
    // beyond the font and vanish between "\xB0" and "2".
    const std::string expected[] = {"\xE9", "1", "\xB0", "2", "\r"};
    Raster screen{};
    for (const std::string& key : expected)
        EXPECT_EQ(backend.readKey(screen), key);
    // "type" drops a character it cannot give, but "key" needs exactly one. Refused are one beyond
    // the font, two characters, and U+0085, which lies below the font's upper range.
    for (const char* bad : {"key \xE2\x82\xAC\n", "key \xC3\xA9\xC3\xA9\n", "key \xC2\x85\n"}) {
        HeadlessBackend refused;
        EXPECT_FALSE(refused.load(script(bad), error)) << bad;
    }
}

TEST_F(HeadlessScript, ExtendedKeysAreZeroAndANonLetter) {
    for (const ExtendedKey& key : extendedKeys) {
        HeadlessBackend backend;
        std::string error;
        ASSERT_TRUE(backend.load(script("key " + std::string(key.name) + "\n"), error)) << error;
        Raster screen{};
        const std::string text = backend.pollKey(screen);
        ASSERT_EQ(text.size(), 2u);
        EXPECT_EQ(text[0], '\0');
        // The cast matters because isalpha is undefined for negative values, which a plain char
        // above 127 can be.
        EXPECT_FALSE(std::isalpha(static_cast<unsigned char>(text[1]))) << key.name;
    }
}

TEST_F(HeadlessScript, BadLinesAreErrorsNamingTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"key A\nkey\n", "line 2: "},
        {"key AB\n", "line 1: "},
        {"\n# c\nkey F13\n", "line 3: "},
        {"idle\n", "line 1: "},
        {"idle -1\n", "line 1: "},
        {"idle 2x\n", "line 1: "},
        {"shot\n", "line 1: "},
        {"text   \n", "line 1: "},
        {"key A\npress B\n", "line 2: unknown event \"press\""},
        {"Key A\n", "line 1: unknown event \"Key\""},
    };
    for (auto [text, message] : cases) {
        HeadlessBackend backend;
        std::string error;
        EXPECT_FALSE(backend.load(script(text), error)) << text;
        EXPECT_NE(error.find(std::string("script.txt ") + message), std::string::npos)
            << text << " -> " << error;
    }
    HeadlessBackend backend;
    std::string error;
    EXPECT_FALSE(backend.load("no-such-script.txt", error));
    EXPECT_NE(error.find("no-such-script.txt"), std::string::npos);
}

TEST_F(HeadlessScript, OutputsHappenAtTheNextInputAfterEarlierEvents) {
    HeadlessBackend backend;
    std::string error;
    ASSERT_TRUE(backend.load(script("key A\n"
                                    "idle 2\n"
                                    "text first.txt\n"
                                    "state first.json\n"
                                    "key B\n"
                                    "shot sub/../last.png\n"
                                    "text last.txt\n"),
                             error))
        << error;
    fs::create_directory("sub");
    int passes = 0;
    // The lambda holds passes by reference, so the state file shows the value at the moment it is
    // written. The text returned here has no line feed, while the file expected below ends with
    // one.
    backend.setStateWriter([&] { return "{\"passes\": " + std::to_string(passes) + "}"; });

    Console console(backend);
    console.setGraphicsMode();
    EXPECT_EQ(console.readKey(), "A");
    console.writeText("PASS 1", true);
    passes = 1;
    // "idle 2" answers two polls with no key. The text and state lines behind it wait for the
    // third poll, so each poll stands for one pass of the program.
    EXPECT_EQ(console.pollKey(), "");  // the first idle poll
    EXPECT_FALSE(fs::exists("first.txt"));
    console.writeText("PASS 2", true);
    passes = 2;
    EXPECT_EQ(console.pollKey(), "");  // the second: the idle event is used up
    EXPECT_FALSE(fs::exists("first.txt"));
    console.writeText("PASS 3", true);
    passes = 3;
    EXPECT_EQ(console.pollKey(), "B");  // the files first, showing pass 3, then the key
    // A screen row has 80 columns: the 6 characters of "PASS 3" and 74 blanks.
    EXPECT_EQ(screenRow(console.raster(), 3), std::string("PASS 3") + std::string(74, ' '));
    EXPECT_EQ(contents("first.txt"), screenText(console.raster()));
    EXPECT_EQ(contents("first.json"), "{\"passes\": 3}\n");
    console.writeText("AFTER", true);
    testing::internal::CaptureStderr();
    EXPECT_THROW(console.pollKey(), ProgramExit);  // writes the last files, then ends
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "end of script\n");
    EXPECT_EQ(contents("last.txt"), screenText(console.raster()));
    // sub/../last.png is last.png in the scratch directory. Comparing the whole raster shows that
    // the picture loses nothing on its way through the file.
    Raster shot{};
    ASSERT_TRUE(readPng("last.png", shot, error)) << error;
    EXPECT_EQ(shot, console.raster());
}

TEST_F(HeadlessScript, BlockingReadsSkipIdleAndCarryOutOutputsOnTheWay) {
    HeadlessBackend backend;
    std::string error;
    // A blocking read passes the idle lines whatever their count, 0 included, and writes a.txt on
    // its way to the typed 7.
    ASSERT_TRUE(backend.load(script("idle 5\ntext a.txt\nidle 0\nidle 3\ntype 7\n"), error));
    Console console(backend);
    console.setGraphicsMode();
    console.writeText("WAITING", false);
    EXPECT_EQ(console.inputNumber("STEP", 1), std::vector<double>{7});
    // The file is written when the first key is wanted, with the prompt already on the screen: 13
    // characters, 67 blanks and a line feed make the 81 compared.
    EXPECT_EQ(contents("a.txt").substr(0, 81), "WAITINGSTEP? " + std::string(67, ' ') + "\n");
}

TEST_F(HeadlessScript, RelativeNamesAreTakenFromTheStartDirectory) {
    // The script lies in a folder of its own, to tell the two possible starting points apart:
    // out.txt has to land beside that folder, not inside it.
    fs::create_directory("scripts");
    std::ofstream("scripts/run.txt") << "text out.txt\n";
    HeadlessBackend backend;
    std::string error;
    ASSERT_TRUE(backend.load("scripts/run.txt", error)) << error;
    ASSERT_EQ(backend.events().size(), 1u);
    EXPECT_EQ(backend.events()[0].text, (directory / "out.txt").string());
    fs::current_path(previous);  // the name was fixed when the script was loaded
    Raster screen{};
    testing::internal::CaptureStderr();
    EXPECT_THROW(backend.pollKey(screen), ProgramExit);
    // The text is not checked; the call is there to end the capture.
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::exists(directory / "out.txt"));
}

TEST_F(HeadlessScript, AFileThatCannotBeWrittenEndsTheRunWithStatus1) {
    HeadlessBackend backend;
    std::string error;
    // The shot comes before the key, so its failure ends the run before "A" is handed out.
    ASSERT_TRUE(backend.load(script("shot missing/dir/x.png\nkey A\n"), error));
    Raster screen{};
    testing::internal::CaptureStderr();
    try {
        backend.readKey(screen);
        FAIL() << "no exit";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, 1);
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing/dir/x.png"), std::string::npos);
}

}  // namespace
}  // namespace uf

namespace uf {
namespace {

TEST_F(HeadlessScript, TheClockLineSetsTheRunsClockWhichAdvancesASlotAPoll) {
    HeadlessBackend backend;
    std::string error;
    ASSERT_TRUE(backend.load(script("clock 2026-12-26T21:00:00.250Z\n"
                                    "idle 3\n"
                                    "clock 2026-12-27\n"
                                    "idle 2\n"),
                             error))
        << error;
    backend.setPassRate(2);
    Raster screen{};
    // Julian days begin at noon, so .5 is midnight and .375 is 21:00. The quarter second is added
    // as a fraction of a day of 86400 seconds.
    const double first = 2461401.375 + 0.25 / 86400;
    // A clock line at the start counts from the start; each poll is one pass's slot, half a
    // second at two passes a second.
    EXPECT_NEAR((backend.nowJulianDay() - first) * 86400, 0, 1e-4);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(backend.pollKey(screen), "");
        EXPECT_NEAR((backend.nowJulianDay() - first) * 86400, 0.5 * k, 1e-4) << k;
    }
    // The third poll uses up the idle line: the second clock line is reached, and the pass
    // after shows its instant.
    EXPECT_EQ(backend.pollKey(screen), "");
    // A clock line with a date alone means the start of that day, hence the .5.
    EXPECT_NEAR((backend.nowJulianDay() - 2461401.5) * 86400, 0, 1e-4);
    // The last idle line covers both polls, so neither of them reaches the end of the script and
    // throws.
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(backend.pollKey(screen), "");
        EXPECT_NEAR((backend.nowJulianDay() - 2461401.5) * 86400, 0.5 * k, 1e-4) << k;
    }
}

TEST_F(HeadlessScript, AClockLineWithoutAnInstantIsAUsageError) {
    HeadlessBackend backend;
    std::string error;
    for (const char* line : {"clock\n", "clock now\n", "clock 2026-13-01\n", "clock 21:00\n"}) {
        EXPECT_FALSE(backend.load(script(line), error)) << line;
        EXPECT_NE(error.find("script.txt line 1: \"clock\" needs an instant"), std::string::npos)
            << error;
    }
}

TEST(SystemClock, UnixMillisecondsToJulianDays) {
    // Both days end in .5, which a double holds exactly, so equality can be asked for; the instant
    // with 250 milliseconds below needs a tolerance.
    EXPECT_EQ(julianDayOfUnixMilliseconds(0), 2440587.5);
    EXPECT_EQ(julianDayOfUnixMilliseconds(-86400000), 2440586.5);
    // 2026-12-26 21:00:00.250 UTC.
    EXPECT_NEAR((julianDayOfUnixMilliseconds(1798318800250LL) - 2461401.375) * 86400, 0.25, 1e-4);
    SystemClock clock;
    EXPECT_GT(clock.nowJulianDay(), 2460000.5);  // after 2023
}

}  // namespace
}  // namespace uf
