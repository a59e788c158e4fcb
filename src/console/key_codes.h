#pragma once
// The texts of the keys that have no character: the zero character followed by an identifying
// character that is not a letter. The window and the headless scripts both use this table.
#include <string>
#include <string_view>
#include <vector>

namespace uf {

inline constexpr char keyEscape = 27;
inline constexpr char keyEnter = 13;
inline constexpr char keyBackspace = 8;
inline constexpr char keyTab = 9;

// An extended key: its script name, its identifying character, and its usage code on the USB
// HID keyboard page, by which a window system finds the key. The cursor block follows the
// digits of the numeric keypad (UP 8, LEFT 4, ...), F1-F12 the shifted digit row and "-", "=".
struct ExtendedKey {
    std::string_view name;
    char id;
    int usbUsage;
};

inline constexpr ExtendedKey extendedKeys[] = {
    {"UP", '8', 0x52},   {"DOWN", '2', 0x51}, {"LEFT", '4', 0x50}, {"RIGHT", '6', 0x4F},
    {"HOME", '7', 0x4A}, {"END", '1', 0x4D},  {"PGUP", '9', 0x4B}, {"PGDN", '3', 0x4E},
    {"INS", '0', 0x49},  {"DEL", '.', 0x4C},  {"F1", '!', 0x3A},   {"F2", '@', 0x3B},
    {"F3", '#', 0x3C},   {"F4", '$', 0x3D},   {"F5", '%', 0x3E},   {"F6", '^', 0x3F},
    {"F7", '&', 0x40},   {"F8", '*', 0x41},   {"F9", '(', 0x42},   {"F10", ')', 0x43},
    {"F11", '-', 0x44},  {"F12", '=', 0x45},
};

// The two-character text of an extended key with identifying character id.
inline std::string extendedKeyText(char id) {
    return std::string(1, '\0') + id;
}

// The key presses of UTF-8 text, one per character: ASCII as it is, U+00A0 ... U+00FF as its
// Latin-1 code (the font's code for it). Characters beyond (and malformed bytes) are no key a
// user can type on this console and give nothing.
inline std::vector<std::string> keysOfText(std::string_view utf8) {
    std::vector<std::string> keys;
    const auto byte = [&](std::size_t i) {
        return i < utf8.size() ? static_cast<unsigned char>(utf8[i]) : 0u;
    };
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned lead = byte(i);
        if (lead < 0x80) {
            keys.emplace_back(1, static_cast<char>(lead));
            ++i;
            continue;
        }
        if (lead >= 0xC0 && lead < 0xE0 && (byte(i + 1) & 0xC0) == 0x80) {
            const unsigned code = ((lead & 0x1Fu) << 6) | (byte(i + 1) & 0x3Fu);
            if (code >= 0xA0)
                keys.emplace_back(1, static_cast<char>(code));
            i += 2;
            continue;
        }
        // Beyond U+00FF, or malformed: the lead byte and its continuation bytes.
        ++i;
        while ((byte(i) & 0xC0) == 0x80)
            ++i;
    }
    return keys;
}

}  // namespace uf
