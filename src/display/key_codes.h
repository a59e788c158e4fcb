#pragma once
// The texts of the keys that have no character: the zero character followed by an identifying
// character that is not a letter. The window and the headless scripts both use this table.
#include <string>
#include <string_view>

namespace uf {

inline constexpr char keyEscape = 27;
inline constexpr char keyEnter = 13;
inline constexpr char keyBackspace = 8;
inline constexpr char keyTab = 9;

// An extended key: its script name and its identifying character. The cursor block follows the
// digits of the numeric keypad (UP 8, LEFT 4, ...), F1-F12 the shifted digit row and "-", "=".
struct ExtendedKey {
    std::string_view name;
    char id;
};

inline constexpr ExtendedKey extendedKeys[] = {
    {"UP", '8'},   {"DOWN", '2'}, {"LEFT", '4'}, {"RIGHT", '6'}, {"HOME", '7'}, {"END", '1'},
    {"PGUP", '9'}, {"PGDN", '3'}, {"INS", '0'},  {"DEL", '.'},   {"F1", '!'},   {"F2", '@'},
    {"F3", '#'},   {"F4", '$'},   {"F5", '%'},   {"F6", '^'},    {"F7", '&'},   {"F8", '*'},
    {"F9", '('},   {"F10", ')'},  {"F11", '-'},  {"F12", '='},
};

// The two-character text of an extended key with identifying character id.
inline std::string extendedKeyText(char id) {
    return std::string(1, '\0') + id;
}

}  // namespace uf
