/*
 * Walks text one UTF-8 character at a time, with utf8CharacterLength deciding where each one ends.
 * isUtf8 stops at the first 0 it returns, while messageText takes a 0 as one bad byte, escapes it
 * and resumes at the next byte.
 */
#include "numbers/message_text.h"

#include <cstdio>

namespace uf {

std::size_t utf8CharacterLength(std::string_view text) {
    if (text.empty())
        return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;  // a continuation byte, an overlong two-byte lead, or beyond U+10FFFF
    }
    // Checked before the loop, which reads up to length bytes without looking at the size.
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Indexed by length. The lead byte alone does not rule out every bad form: E0 80 80 decodes to
    // 0, below 0x800, and ED A0 80 to the surrogate 0xD800.
    constexpr char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

bool isUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = utf8CharacterLength(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string messageText(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t taken = 0;
    while (taken < text.size()) {
        const std::string_view rest = text.substr(taken);
        const std::size_t length = utf8CharacterLength(rest);
        const std::size_t width = length == 0 ? 1 : length;
        // The limit counts input bytes, not the output, where one escaped byte takes four
        // characters. With a limit of 60, a three-byte character at offset 58 would reach 61, so
        // it is left out whole.
        if (taken + width > limit) {
            out += "...";
            break;
        }
        const auto lead = static_cast<unsigned char>(rest[0]);
        // U+0080 to U+009F are encoded as C2 80 to C2 9F; testing length == 2 first ensures that
        // rest[1] exists.
        const bool control =
            length == 0 || lead < 0x20 || lead == 0x7F ||
            (length == 2 && lead == 0xC2 && static_cast<unsigned char>(rest[1]) < 0xA0);
        if (control) {
            for (std::size_t i = 0; i < width; ++i) {
                char escape[8];
                // Without the unsigned char step, a negative char would widen to eight hex digits
                // and be cut off by the buffer.
                std::snprintf(escape, sizeof escape, "\\x%02X",
                              static_cast<unsigned>(static_cast<unsigned char>(rest[i])));
                out += escape;
            }
        } else {
            out.append(rest.substr(0, width));
        }
        taken += width;
    }
    return out;
}

}  // namespace uf
