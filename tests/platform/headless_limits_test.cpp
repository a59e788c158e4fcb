// Hostile scripts: counts that would overflow, endless lines, huge files. Each is an error
// naming its line, and the events take memory in proportion to the script.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/headless_backend.h"

namespace uf {
namespace {

// The error of loading script text, or "" when it loads.
std::string loadError(const std::string& script) {
    HeadlessBackend backend;
    std::string error;
    return backend.loadText(script, "s.txt", error) ? std::string() : error;
}

TEST(HeadlessLimits, IdleCountsThatAreNoCountsAreRefusedWithoutOverflow) {
    for (const char* line : {"idle 99999999999999999999", "idle 9999999999999999999",
                             "idle \xC3\xA9\xC3\xA9\xC3\xA9"
                             "\xC3\xA9\xC3\xA9\xC3\xA9"
                             "\xC3\xA9\xC3\xA9\xC3\xA9",
                             "idle 12345678901234567x", "idle -5", "idle +5"}) {
        EXPECT_EQ(loadError(std::string("key A\n") + line + "\n").rfind("s.txt line 2: ", 0), 0u)
            << line;
    }
    // The largest count: 18 nines.
    HeadlessBackend backend;
    std::string error;
    ASSERT_TRUE(backend.loadText("idle 999999999999999999\n", "s.txt", error)) << error;
    EXPECT_EQ(backend.events().at(0).count, 999999999999999999);
}

TEST(HeadlessLimits, LongLinesAndLargeScriptsAreErrorsNamingTheLine) {
    const std::string longest = "type " + std::string(maxScriptLineBytes - 5, '1');
    EXPECT_EQ(loadError(longest + "\n"), "");
    EXPECT_EQ(loadError(longest), "");  // the last line without its line feed
    EXPECT_EQ(loadError("key A\n" + longest + "1\n"), "s.txt line 2: longer than 4096 bytes");
    EXPECT_EQ(loadError(std::string(100000, '\0')), "s.txt line 1: longer than 4096 bytes");

    // Comment lines up to the limit of the whole script are read; one byte more is refused.
    const std::string comment = "#" + std::string(1022, ' ') + "\n";  // 1024 bytes
    std::string script;
    for (std::size_t k = 0; k < maxScriptBytes / comment.size(); ++k)
        script += comment;
    EXPECT_EQ(loadError(script + "key A\n"), "s.txt line 16385: the script is longer than 16 MiB");
    EXPECT_EQ(loadError(script), "");
}

TEST(HeadlessLimits, ATypedLineIsOneEvent) {
    // Memory follows the script: a typed line of n characters is one record holding n + 1 key
    // presses, not n + 1 records.
    std::string script;
    for (int k = 0; k < 1000; ++k)
        script += "type 12,22,2026 and more text\n";
    HeadlessBackend backend;
    std::string error;
    ASSERT_TRUE(backend.loadText(script, "s.txt", error)) << error;
    ASSERT_EQ(backend.events().size(), 1000u);
    EXPECT_EQ(backend.events()[999].text, "12,22,2026 and more text\r");
    EXPECT_EQ(backend.events()[999].line, 1000);
    Raster screen{};
    std::string keys;
    for (int k = 0; k < 25; ++k)
        keys += backend.pollKey(screen);
    EXPECT_EQ(keys, "12,22,2026 and more text\r");
    EXPECT_EQ(backend.readKey(screen), "1");
}

}  // namespace
}  // namespace uf
