#pragma once
// Runs the whole program in-process on a queue of keys, recording the instant at every poll of
// the keyboard, for tests of the dialog and the animation loop.
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_text.h"
#include "data/reference_data.h"
#include "doubles/key_queue.h"
#include "interactive/animation.h"
#include "interactive/start_up.h"

namespace uf::testing {

class RecordingKeys : public KeyQueue {
  public:
    explicit RecordingKeys(const AppState& state) : state_(state) {}
    std::string pollKey(const Raster& screen) override {
        polledCenturies.push_back(state_.centuriesJ2000);
        return KeyQueue::pollKey(screen);
    }
    std::vector<double> polledCenturies;  // T at each poll, in order

  private:
    const AppState& state_;
};

struct ChartHarness {
    ReferenceData data = loadReferenceData();
    AppState state = startUpState();
    RecordingKeys keys{state};
    Console console{keys};
    ChartRun run{console, state, data};
    bool endedByQ = false;

    // Runs from the start dialog until the keys run out (or Q is chosen).
    void run_() {
        try {
            runChart(run);
            endedByQ = true;
        } catch (const ProgramExit&) {
        }
    }
    // The dialog for a date entry with the given lines, step in hours and orientation key.
    void enterDate(const std::string& date, const std::string& time, const std::string& step,
                   const std::string& southKey = "N") {
        keys.push("D");
        keys.pushLine(date);
        keys.pushLine(time);
        keys.pushLine(step);
        keys.push(southKey);
    }
    std::string row(int r) const { return screenRow(console.raster(), r); }
};

}  // namespace uf::testing
