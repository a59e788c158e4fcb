// A window's waiting keys: presses all kept, a held key's repeats only while few keys wait.
#include "console/waiting_keys.h"

#include <gtest/gtest.h>

namespace uf {
namespace {

TEST(WaitingKeys, PressesAreKeptRepeatsOnlyWhileFewKeysWait) {
    WaitingKeys keys;
    // Typed fast while the program was busy: every digit stays, in order.
    for (char c : std::string("10000"))
        keys.push(std::string(1, c), false);
    EXPECT_EQ(keys.size(), 5u);
    std::string typed;
    while (!keys.empty())
        typed += keys.take();
    EXPECT_EQ(typed, "10000");
    EXPECT_EQ(keys.take(), "");
    // Z held down through slow passes: the press and two repeats wait, the rest are dropped,
    // so the zooming ends with the passes that take them.
    keys.push("Z", false);
    for (int repeat = 0; repeat < 30; ++repeat)
        keys.push("Z", true);
    EXPECT_EQ(keys.size(), WaitingKeys::mostForARepeat);
    // Once they are taken, the next repeat waits again.
    while (!keys.empty())
        keys.take();
    keys.push("F", true);
    EXPECT_EQ(keys.size(), 1u);
}

}  // namespace
}  // namespace uf
