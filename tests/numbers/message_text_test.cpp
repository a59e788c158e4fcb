// Outside text in messages: control characters and bytes that are not UTF-8 escaped, long
// values cut at a character's end.
#include "numbers/message_text.h"

#include <gtest/gtest.h>

#include <string>

namespace uf {
namespace {

TEST(MessageText, ControlCharactersAndBrokenBytesAreEscapedLongValuesCut) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string shown;
    };
    const Case cases[] = {
        {"stars.csv", std::string::npos, "stars.csv"},
        {"\x1B[2Jclear", std::string::npos, "\\x1B[2Jclear"},
        {"two\nlines\r", std::string::npos, "two\\x0Alines\\x0D"},
        {std::string("nul\0del\x7F", 8), std::string::npos, "nul\\x00del\\x7F"},
        {"\xC2\x9B"
         "31m",
         std::string::npos, "\\xC2\\x9B31m"},  // U+009B, the 8-bit CSI
        {"caf\xC3\xA9 \xE2\x99\x85", std::string::npos, "caf\xC3\xA9 \xE2\x99\x85"},
        {"bad \xFF\xC3", std::string::npos, "bad \\xFF\\xC3"},
        {"\xED\xA0\x80", std::string::npos, "\\xED\\xA0\\x80"},  // a surrogate
        {"\xC0\xAF", std::string::npos, "\\xC0\\xAF"},           // an overlong '/'
        {"abcdef", 3, "abc..."},
        {"ab\xC3\xA9", 3, "ab..."},  // not inside a character
        {"abc", 3, "abc"},
        {std::string(100000000, 'x'), 60, std::string(60, 'x') + "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageText(c.text, c.limit), c.shown) << c.shown;
    EXPECT_TRUE(isUtf8("caf\xC3\xA9 \xF0\x9F\x94\xAD"));
    EXPECT_FALSE(isUtf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
    EXPECT_FALSE(isUtf8("\xE2\x99"));          // cut short
}

}  // namespace
}  // namespace uf
