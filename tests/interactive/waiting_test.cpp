// The pause and the eyepiece menu wait for a key with the backend's blocking wait, which a
// window spends asleep on its events, instead of polling over and over.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "chart/eyepiece.h"
#include "console/key_codes.h"
#include "interactive/animation.h"
#include "interactive/start_up.h"

namespace uf {
namespace {

// A keyboard where polls find the queued keys and then nothing, and where a wait gives the
// next key of its own queue. Polling on after the polls run out counts as spinning: the run
// ends with status 3.
class SleepyKeys : public ConsoleBackend {
  public:
    std::deque<std::string> polls;
    std::deque<std::string> waits;
    int emptyPolls = 0;

    std::string readKey(const Raster& screen) override { return waitForKey(screen); }
    std::string pollKey(const Raster&) override {
        if (!polls.empty()) {
            std::string key = polls.front();
            polls.pop_front();
            return key;
        }
        if (++emptyPolls > 100)
            throw ProgramExit{3};
        return "";
    }
    std::string waitForKey(const Raster&) override {
        if (waits.empty())
            throw ProgramExit{4};
        std::string key = waits.front();
        waits.pop_front();
        return key;
    }
};

struct Waiting : ::testing::Test {
    ReferenceData data = loadReferenceData();
    AppState state = startUpState();
    SleepyKeys keys;
    Console console{keys};
    ChartRun run{console, state, data};
};

TEST_F(Waiting, ThePauseWaitsForAKey) {
    keys.polls = {"X"};  // an unlisted key pauses
    keys.waits = {"Y"};  // and the next key resumes
    EXPECT_NO_THROW(handleKeys(run));
    EXPECT_TRUE(keys.waits.empty());
    EXPECT_EQ(keys.emptyPolls, 0);
}

TEST_F(Waiting, TheEyepieceMenuWaitsForAKey) {
    state.view.planet.distance = 19.5;
    keys.waits = {"U", std::string(1, keyEscape)};
    EXPECT_NO_THROW(eyepieceView(console, state.view, state.calendar, data));
    EXPECT_TRUE(keys.waits.empty());
    EXPECT_EQ(keys.emptyPolls, 0);
}

}  // namespace
}  // namespace uf
