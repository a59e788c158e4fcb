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
//   clock WHEN  the run's clock from here on: WHEN (UT, YYYY-MM-DD[THH:MM[:SS[.fff]]][Z]),
//               advancing by one pass's time slot (1 / the pass rate, seconds) at every poll
//
// shot, text, state and clock are carried out when the program next asks for input and every
// earlier event has been used; each file is written whole or not at all. When the program asks for
// input and no events are left, "end of script" goes to standard error and the run ends with
// status 0. When the program ends of its own accord with events left, that is an error
// (finishRun).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/palette.h"
#include "console/wall_clock.h"
#include "platform/headless_script.h"
#include "platform/system_clock.h"

namespace uf {

class HeadlessBackend : public ConsoleBackend, public WallClock {
  public:
    // Reads and checks the whole script. Relative file names are taken from the current
    // directory (the one the program was started in). Returns false with a message naming the
    // line when a line is not an event or is too long, when the script is too large, or when it
    // cannot be read.
    bool load(const std::string& scriptPath, std::string& error);
    // The same for a script held in memory, named `name` in messages.
    bool loadText(std::string_view script, const std::string& name, std::string& error);
    // Supplies the JSON text that a state event writes.
    void setStateWriter(std::function<std::string()> stateJson);
    // The colours of the shots (the standard palette unless set).
    void setPalette(const Palette& palette) { palette_ = &palette; }

    // The passes a second of the run, which set the clock's time slot (60 unless set).
    void setPassRate(double passesPerSecond) override { passRate_ = passesPerSecond; }
    // The script's clock once a clock line is reached (the clock lines at the very start of the
    // script count from the start), the system's clock before.
    double nowJulianDay() override;

    std::string readKey(const Raster& screen) override;
    std::string pollKey(const Raster& screen) override;

    // The exit status of a run that ended with `status`: when the program ended of its own
    // accord (status 0) with events of the script left unused, the first of them is named on
    // standard error and the status is 1.
    int finishRun(int status) const;

    using Event = ScriptEvent;
    const std::vector<Event>& events() const { return events_; }

  private:
    void carryOutOutputs(const Raster& screen);
    void writeOutput(const Event& event, const Raster& screen);
    [[noreturn]] void endOfScript();
    // The key of the key or typed event at next_, moving on past it.
    std::string takeKey();

    std::string name_;  // the script as named on the command line
    std::vector<Event> events_;
    std::size_t next_ = 0;  // the first event not yet used
    std::function<std::string()> stateJson_;
    const Palette* palette_ = &standardPalette;
    SystemClock systemClock_;
    bool clockSet_ = false;
    double clockStart_ = 0;        // Julian Day (UT) of the last clock line
    std::int64_t clockPolls_ = 0;  // polls since it
    double passRate_ = 60;
};

}  // namespace uf
