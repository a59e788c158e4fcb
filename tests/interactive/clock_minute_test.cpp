// The clock on the status line and in the dialog's echo names the minute in which the instant
// falls, whatever round-off the Julian Day of a whole minute carries.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chart_run_harness.h"
#include "interactive/start_request.h"

namespace uf {
namespace {

using testing::ChartHarness;

// "hh.mm" as the status line shows it through the mask "##.##".
std::string clockField(int hours, int minutes) {
    char text[16];
    std::snprintf(text, sizeof text, "%2d.%02d", hours, minutes);
    return text;
}

// The UT field of the status line (row 2) on the first pass of a chart started by the dialog.
std::string firstPassClock(const std::string& date, const std::string& time) {
    ChartHarness h;
    h.enterDate(date, time, "0");
    h.run_();
    const std::string row = h.row(2);
    const std::size_t at = row.find("UT: ");
    return at == std::string::npos ? row : row.substr(at + 4, 5);
}

TEST(ClockMinute, EveryMinuteOfADayEnteredAsHoursAndMinutes) {
    int wrong = 0;
    for (int hours = 0; hours < 24; ++hours) {
        for (int minutes = 0; minutes < 60; ++minutes) {
            char typed[16];
            std::snprintf(typed, sizeof typed, "%d.%02d", hours, minutes);
            const std::string shown = firstPassClock("12,22,2026", typed);
            if (shown != clockField(hours, minutes) && ++wrong <= 10)
                ADD_FAILURE() << "typed " << typed << " shows " << shown;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ClockMinute, SecondsAreDroppedNotRounded) {
    const struct {
        const char* date;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"12,22,2026", "3.2559", " 3.25"},   {"12,22,2026", "23.5959", "23.59"},
        {"12,22,2026", "0.0001", " 0.00"},   {"1,1,2000", "8.0330", " 8.03"},
        {"6,15,1990", "12.304599", "12.30"}, {"7,4,2040", "23.30", "23.30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstPassClock(c.date, c.typed), c.shown) << c.typed;
}

// The dialog's Julian Day entry: the echo and the first status line.
struct JulianDayEntry {
    std::string status;  // the UT field of the status line
};
JulianDayEntry enterJulianDay(const std::string& julianDay) {
    ChartHarness h;
    h.keys.push("J");
    h.keys.pushLine(julianDay);
    h.keys.pushLine("0");
    h.keys.push("N");
    h.run_();
    JulianDayEntry entry;
    const std::string row = h.row(2);
    entry.status = row.substr(row.find("UT: ") + 4, 5);
    return entry;
}

TEST(ClockMinute, JulianDayEntryEchoHasNoBinaryNoise) {
    // 0 h 07 min: the echo shows " .07", not numberText's " 7.000000000000001D-02".
    ChartHarness h;
    h.keys.push("J");
    h.keys.pushLine("2451544.504861111");  // 0 h 07 min 00.0 s
    h.run_();
    bool found = false;
    for (int r = 1; r <= 30; ++r) {
        const std::string row = h.row(r);
        if (row.find("UT: ") == 0) {
            EXPECT_EQ(row.substr(0, 9), "UT:  .07 ");
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST(ClockMinute, AMillionthOfADayBeforeNoonIsStillTheMinuteBefore) {
    // 86 ms short of 12 h: that is within minute 59 of hour 11, not a round-off of noon.
    EXPECT_EQ(enterJulianDay("2451544.999999").status, "11.59");
    EXPECT_EQ(enterJulianDay("2451545").status, "12.00");
    EXPECT_EQ(enterJulianDay("2451545.0000001").status, "12.00");
}

TEST(ClockMinute, StartOptionShowsTheMinuteTyped) {
    const struct {
        const char* when;
        const char* status;  // the status line's UT field
        const char* utText;  // the state's text of the packed time
    } cases[] = {
        {"2026-12-22T03:25", " 3.25", " 3.25"},
        {"2026-12-22T23:30", "23.30", " 23.3"},
        {"2000-01-01T00:07", " 0.07", " .07"},
        {"2026-12-22T23:59:59", "23.59", " 23.59"},
    };
    for (const auto& c : cases) {
        StartRequest request;
        std::string problem;
        ASSERT_TRUE(parseStartWhen(c.when, 0, request, problem)) << c.when;
        request.stepHours = 0;
        ChartHarness h;
        h.keys.pushIdle(1);
        try {
            startAtRequest(h.console, h.state, request);
            runChart(h.run, Stage::fullRecompute);
        } catch (const ProgramExit&) {
        }
        const std::string row = h.row(2);
        EXPECT_EQ(row.substr(row.find("UT: ") + 4, 5), c.status) << c.when;
        EXPECT_EQ(h.state.utText, c.utText) << c.when;
    }
}

// Keys that record the status line's clock at every poll of the animation.
class ClockAtEachPoll : public KeyQueue {
  public:
    std::string pollKey(const Raster& screen) override {
        const std::string row = screenRow(screen, 2);
        clocks.push_back(row.substr(row.find("UT: ") + 4, 5));
        return KeyQueue::pollKey(screen);
    }
    std::vector<std::string> clocks;
};

TEST(ClockMinute, HourlyStepsShowWholeHoursForTenThousandPasses) {
    for (const char* step : {"1", "-1"}) {
        const ReferenceData data = loadReferenceData();
        AppState state = startUpState();
        ClockAtEachPoll keys;
        Console console{keys};
        ChartRun run{console, state, data};
        keys.push("D");
        keys.pushLine("12,22,2026");
        keys.pushLine("21");
        keys.pushLine(step);
        keys.push("N");
        keys.pushIdle(10000);
        try {
            runChart(run);
        } catch (const ProgramExit&) {
        }
        ASSERT_GE(keys.clocks.size(), 10000u);
        int wrong = 0;
        for (std::size_t pass = 0; pass < keys.clocks.size(); ++pass) {
            if (keys.clocks[pass].substr(2) != ".00" && ++wrong <= 5)
                ADD_FAILURE() << "step " << step << ", pass " << pass << ": " << keys.clocks[pass];
        }
        EXPECT_EQ(wrong, 0) << "step " << step;
    }
}

}  // namespace
}  // namespace uf
