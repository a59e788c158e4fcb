#include "interactive/animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "chart_run_harness.h"
#include "data/constants.h"

namespace uf {
namespace {

using testing::ChartHarness;

constexpr double hour = 1 / 876600.0;  // one hour in Julian centuries

// A chart started at 2000 January 1, 12h UT with the given step in hours, north up.
void startAtJ2000(ChartHarness& h, const char* stepHours = "1") {
    h.enterDate("1,1,2000", "12", stepHours);
}

TEST(Animation, FirstPassShowsTheEnteredInstant) {
    ChartHarness h;
    startAtJ2000(h);
    h.keys.pushIdle(2);
    h.run_();
    ASSERT_EQ(h.keys.polledCenturies.size(), 3u);
    EXPECT_EQ(h.keys.polledCenturies[0], 0.0);
    EXPECT_EQ(h.keys.polledCenturies[1], hour);
    EXPECT_EQ(h.keys.polledCenturies[2], hour + hour);
    EXPECT_EQ(h.state.passes, 3);
    EXPECT_EQ(h.state.planetComputations, 1);
    EXPECT_EQ(h.row(2).substr(0, 30), " 1 / 1 / 2000   UT: 14.00  NOR");
}

TEST(Animation, RecomputeAfterTheThresholdShowsThatInstantTwice) {
    ChartHarness h;
    startAtJ2000(h);
    h.keys.pushIdle(2200);
    h.run_();
    const std::vector<double>& t = h.keys.polledCenturies;
    // The threshold, 0.0025 centuries in single precision, is 2191.49995 hours: the pass at
    // 2192 hours is the first beyond it, and the pass after the recompute shows it again.
    ASSERT_GT(t.size(), 2195u);
    EXPECT_LE(std::fabs(t[2191] - t[0]), planetRecomputeThreshold);
    EXPECT_GT(std::fabs(t[2192] - t[0]), planetRecomputeThreshold);
    EXPECT_EQ(t[2193], t[2192]);
    EXPECT_GT(t[2194], t[2193]);
    EXPECT_EQ(h.state.planetComputations, 2);
    EXPECT_EQ(h.state.lastPlanetCenturies, t[2192]);
}

TEST(Animation, BReversesTimeAndASecondBRestoresIt) {
    ChartHarness h;
    startAtJ2000(h);
    h.keys.pushIdle(1);
    h.keys.push("b");
    h.keys.pushIdle(1);
    h.keys.push("B");
    h.keys.pushIdle(1);
    h.run_();
    const std::vector<double>& t = h.keys.polledCenturies;
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[2], t[1] - hour);  // the pass after b steps back
    EXPECT_EQ(t[3], t[2] - hour);
    EXPECT_EQ(t[4], t[3] + hour);
}

TEST(Animation, StepAndScaleKeysRestoreExactly) {
    ChartHarness h;
    startAtJ2000(h, "0.7");
    h.keys.pushText("fsFSfffsssZmzMzzmm");
    h.run_();
    EXPECT_EQ(h.state.stepCenturies, 0.7 / 876600);
    EXPECT_EQ(h.state.view.scale, defaultScale);
}

TEST(Animation, ZoomAndResetScale) {
    ChartHarness h;
    startAtJ2000(h);
    h.keys.pushText("zz");
    h.run_();
    EXPECT_EQ(h.state.view.scale, 4 * defaultScale);

    ChartHarness reset;
    startAtJ2000(reset);
    reset.keys.pushText("zzzmmmmmmR");
    reset.run_();
    EXPECT_EQ(reset.state.view.scale, 0.18000000715255737);
}

TEST(Animation, TrailsAndGridToggleBack) {
    ChartHarness h;
    startAtJ2000(h);
    h.keys.push("t");
    h.run_();
    EXPECT_EQ(h.state.view.trailsOn, 1);

    ChartHarness twice;
    startAtJ2000(twice);
    twice.keys.pushText("tTgG");
    twice.keys.pushIdle(1);
    twice.run_();
    EXPECT_EQ(twice.state.view.trailsOn, 0);
    EXPECT_EQ(twice.state.view.gridShown, 0);
    // No grid pixel is left on a grid line away from the ticks, the disc and the ring.
    EXPECT_EQ(twice.console.getPixel(216, 200), 0);
    EXPECT_EQ(twice.console.getPixel(300, 140), 0);
}

TEST(Animation, GridLinesDrawnByG) {
    ChartHarness h;
    startAtJ2000(h);
    h.keys.push("g");
    h.keys.pushIdle(1);
    h.run_();
    EXPECT_EQ(h.state.view.gridShown, 1);
    EXPECT_EQ(h.console.getPixel(216, 200), 8);
    EXPECT_EQ(h.console.getPixel(300, 140), 8);
}

TEST(Animation, KeyThatEndsAPauseIsNotActedOn) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"letter", {"x", "", "", "Z"}},
        {"escape", {"x", "\x1b"}},
        {"arrow", {std::string("\0H", 2), "", "z"}},
        {"function key", {std::string("\0;", 2), "m"}},
        {"digit", {"5", "r"}},
    };
    for (const Case& c : cases) {
        ChartHarness h;
        startAtJ2000(h);
        for (const std::string& key : c.keys)
            h.keys.push(key);
        h.keys.pushIdle(1);
        h.run_();
        EXPECT_EQ(h.state.view.scale, defaultScale) << c.name;
        EXPECT_EQ(h.state.stepCenturies, hour) << c.name;
        // The pause held the instant: one pass before it, one after it, then the idle poll.
        EXPECT_EQ(h.state.passes, 3) << c.name;
    }
}

// Keys of a window: those that come in one pass are given to it together.
class KeysInBursts : public testing::RecordingKeys {
  public:
    using RecordingKeys::RecordingKeys;
    std::deque<std::string> sameBurst;  // given after the next key polled, in the same pass
    std::string nextWaitingKey(const Raster&) override {
        if (sameBurst.empty())
            return "";
        std::string key = sameBurst.front();
        sameBurst.pop_front();
        return key;
    }
};

TEST(Animation, APassActsOnAllTheKeysThatCameInIt) {
    const ReferenceData data = loadReferenceData();
    AppState state = startUpState();
    KeysInBursts keys(state);
    Console console(keys);
    ChartRun run{console, state, data};
    keys.push("D");
    keys.pushLine("1,1,2000");
    keys.pushLine("12");
    keys.pushLine("1");
    keys.push("N");
    keys.pushIdle(1);
    keys.push("F");  // with two more F and a Z in the same pass
    keys.sameBurst = {"F", "F", "Z"};
    keys.pushIdle(2);
    try {
        runChart(run);
    } catch (const ProgramExit&) {
    }
    const std::vector<double>& t = keys.polledCenturies;
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[1], hour);      // the pass of the burst
    EXPECT_EQ(t[2], 9 * hour);  // eight hours a pass from then on
    EXPECT_EQ(t[3], 17 * hour);
    EXPECT_EQ(t[4], 25 * hour);
    EXPECT_EQ(state.view.scale, 2 * defaultScale);
    EXPECT_TRUE(keys.sameBurst.empty());
}

TEST(Animation, StepOfZeroHoldsTheInstantAndNeverRecomputes) {
    ChartHarness h;
    startAtJ2000(h, "0");
    h.keys.pushIdle(50);
    h.run_();
    for (double t : h.keys.polledCenturies)
        EXPECT_EQ(t, 0.0);
    EXPECT_EQ(h.state.planetComputations, 1);
}

TEST(Animation, EscapeReturnsToTheDialogKeepingScaleAndGrid) {
    ChartHarness h;
    startAtJ2000(h);
    h.keys.pushText("zzg");
    h.keys.push("\x1b");
    h.keys.push("J");
    h.keys.pushLine("2451545");
    h.keys.pushLine("2");
    h.keys.push("y");
    h.keys.pushIdle(1);
    h.run_();
    EXPECT_EQ(h.state.view.scale, 4 * defaultScale);
    EXPECT_EQ(h.state.view.gridShown, 1);
    EXPECT_EQ(h.state.view.southUp, 1);
    EXPECT_EQ(h.state.stepCenturies, 2 / 876600.0);
    EXPECT_EQ(h.state.planetComputations, 2);
    // The grid is drawn again on the new chart, so the flag tells what the chart shows.
    EXPECT_EQ(h.console.getPixel(216, 200), 8);
}

TEST(Animation, StateAtTheFirstDialog) {
    ChartHarness h;
    h.run_();
    EXPECT_EQ(h.state.view.scale, 0.18000000715255737);
    EXPECT_EQ(h.state.view.southUp, 0);
    EXPECT_EQ(h.state.view.trailsOn, 0);
    EXPECT_EQ(h.state.view.gridShown, 0);
}

// Whatever is typed, the chart keeps animating: huge, zero and negative values run through
// the formulas, values that become infinite or NaN never crash or hang.
TEST(Animation, ExtremeEntriesKeepTheChartRunning) {
    const char* dates[][3] = {
        {"13,0,2000", "25.5", "-1"},
        {"1,1,1e300", "1e300", "1e300"},
        {"0,0,0", "0", "0"},
        {"-5,-5,-5000", "-3", "1e-300"},
        {"1e300,1e300,1e300", "-1e300", "-1e300"},
    };
    for (const auto& d : dates) {
        ChartHarness h;
        h.enterDate(d[0], d[1], d[2]);
        h.keys.pushIdle(3);
        h.keys.pushText("ffffzzzzbmmmmgge");
        h.keys.push("\x1b");
        h.keys.pushIdle(3);
        h.run_();
        EXPECT_GE(h.state.passes, 4) << d[0];
    }
}

TEST(Animation, StepDoubledUntilItOverflowsAndZoomedThousandsOfTimes) {
    ChartHarness h;
    startAtJ2000(h);
    h.keys.pushText(std::string(1100, 'f'));
    h.keys.pushIdle(5);
    h.keys.pushText(std::string(1100, 'm'));
    h.keys.pushIdle(5);
    h.keys.pushText(std::string(1100, 'z'));
    h.keys.pushIdle(5);
    h.run_();
    EXPECT_TRUE(std::isinf(h.state.stepCenturies));
    EXPECT_EQ(h.state.view.scale, 0.0);  // halved to zero, and zero stays zero
    EXPECT_EQ(h.keys.pending(), 0u);

    ChartHarness zoomed;
    startAtJ2000(zoomed);
    zoomed.keys.pushText(std::string(1100, 'Z'));
    zoomed.keys.pushIdle(5);
    zoomed.run_();
    EXPECT_TRUE(std::isinf(zoomed.state.view.scale));
    EXPECT_EQ(zoomed.keys.pending(), 0u);
}

}  // namespace
}  // namespace uf
