// The lines of a text in memory: numbers, the last line without a line feed, the cap and the
// bytes counted to each line's end.
#include "numbers/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace uf {
namespace {

struct LinesCase {
    std::string text;
    std::size_t cap;
    std::vector<std::string> lines;  // each line's text, "!" after it when too long
    std::vector<std::size_t> ends;
};

TEST(TextLines, SplitsAtLineFeedsWithNumbersEndsAndCap) {
    const std::size_t none = std::string_view::npos;
    const std::vector<LinesCase> cases = {
        {"", none, {}, {}},
        {"\n", none, {""}, {1}},
        {"a", none, {"a"}, {1}},
        {"a\n", none, {"a"}, {2}},
        {"a\n\nbc", none, {"a", "", "bc"}, {2, 3, 5}},
        {"a\r\nb\r\n", none, {"a\r", "b\r"}, {3, 6}},
        // At the cap a line is whole; one byte more makes it too long, ending one past the cap.
        {"abc\nabcd\nx", 3, {"abc", "abc!", "x"}, {4, 4 + 4, 10}},
        {"abcd", 3, {"abc!"}, {4}},
        {"abc", 3, {"abc"}, {3}},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.text);
        TextLines lines(c.text, c.cap);
        TextLine line;
        std::vector<std::string> texts;
        std::vector<std::size_t> ends;
        while (lines.next(line)) {
            EXPECT_EQ(line.number, texts.size() + 1);
            texts.push_back(std::string(line.text) + (line.tooLong ? "!" : ""));
            ends.push_back(line.end);
        }
        EXPECT_EQ(texts, c.lines);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(lines.lineCount(), c.lines.size());
        EXPECT_FALSE(lines.next(line));
    }
}

}  // namespace
}  // namespace uf
