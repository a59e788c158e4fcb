#pragma once
// The off-screen console of a headless run: its keyboard is a script of events, one a line.
//
//   key C       one key press: one printable character, or a name (ESC, ENTER, BACKSPACE, TAB,
//               SPACE, UP, DOWN, LEFT, RIGHT, HOME, END, PGUP, PGDN, INS, DEL, F1 ... F12)
//   type TEXT   the characters of TEXT as key presses, then Enter
//   idle N      the next N polls find no key; a blocking read skips over it
//   shot FILE   the screen as a PNG
//   text FILE   the screen's text as read back from the pixels
//   state FILE  the program's state as JSON
//
// shot, text and state are carried out when the program next asks for input and every earlier
// event has been used. When the program asks for input and no events are left, "end of script"
// goes to standard error and the run ends with status 0.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/palette.h"

namespace uf {

class HeadlessBackend : public ConsoleBackend {
  public:
    // Reads and checks the whole script. Relative file names are taken from the current
    // directory (the one the program was started in). Returns false with a message naming the
    // line when a line is not an event, or when the script cannot be read.
    bool load(const std::string& scriptPath, std::string& error);
    // Supplies the JSON text that a state event writes.
    void setStateWriter(std::function<std::string()> stateJson);
    // The colours of the shots (the standard palette unless set).
    void setPalette(const Palette& palette) { palette_ = &palette; }

    std::string readKey(const Raster& screen) override;
    std::string pollKey(const Raster& screen) override;

    // One event of the script.
    struct Event {
        enum class Kind { key, idle, shot, text, state } kind;
        std::string key;         // key: the key's text
        std::int64_t polls = 0;  // idle: polls left
        std::string path;        // shot, text, state: the file, made absolute
    };
    const std::vector<Event>& events() const { return events_; }

  private:
    void carryOutOutputs(const Raster& screen);
    void writeOutput(const Event& event, const Raster& screen);
    [[noreturn]] void endOfScript();

    std::vector<Event> events_;
    std::size_t next_ = 0;  // the first event not yet used
    std::function<std::string()> stateJson_;
    const Palette* palette_ = &standardPalette;
};

}  // namespace uf
