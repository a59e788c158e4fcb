/*
 * Checks that a chart opened by a start request ends in the same state as one opened through the
 * start dialog. One helper starts the chart directly from a request, the other types the dialog's
 * answers, and both return the state as JSON text for comparison. Both must queue the same number
 * of idle polls, or the animation would stand at different instants. The other tests look at the
 * parser alone: the clock reading for "now", and the texts it has to refuse.
 */
#include "interactive/start_request.h"

#include <gtest/gtest.h>

#include "chart_run_harness.h"
#include "interactive/state_json.h"

namespace uf {
namespace {

using testing::ChartHarness;

// The state dump after two idle polls of a chart opened by the request.
std::string stateAfterRequest(const StartRequest& request) {
    ChartHarness h;
    h.keys.pushIdle(2);
    // ProgramExit is an expected end of the run here. The harness lives outside the try block, so
    // its state can still be read afterwards.
    try {
        startAtRequest(h.console, h.state, request);
        runChart(h.run, Stage::fullRecompute);
    } catch (const ProgramExit&) {
    }
    return stateJson(h.state, h.data);
}

// The same after the start dialog with the given keys.
std::string stateAfterDialog(const std::vector<std::string>& lines, const char* southKey) {
    ChartHarness h;
    // The choice of date or Julian Day is a single key, as is the answer on south up; the answers
    // between them are typed as lines.
    h.keys.push(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i)
        h.keys.pushLine(lines[i]);
    h.keys.push(southKey);
    h.keys.pushIdle(2);
    h.run_();
    return stateJson(h.state, h.data);
}

TEST(StartRequest, EachFormGivesTheStateOfTheDialog) {
    struct Case {
        const char* when;
        double stepHours;
        std::int16_t southUp;
        std::vector<std::string> dialog;
        const char* southKey;
    };
    // The dialog takes month, day, year and a packed time, hours.minutesseconds: 21:30:45 is
    // 21.3045, 06:05 is 6.05, and 45.25 seconds make 21.304525.
    const Case cases[] = {
        {"2000-01-01T12:00", 1, 0, {"D", "1,1,2000", "12", "1"}, "N"},
        {"2026-12-22T21:30:45", 0.5, 1, {"D", "12,22,2026", "21.3045", "0.5"}, "Y"},
        {"1582-10-04T06:05", -2, 0, {"D", "10,4,1582", "6.05", "-2"}, "N"},
        // A date alone is 0 h UT; a Z and the hundredths of a second as the dialog takes them.
        {"2026-12-22", 1, 0, {"D", "12,22,2026", "0", "1"}, "N"},
        {"2026-12-22T21:30:45.25Z", 0.5, 0, {"D", "12,22,2026", "21.304525", "0.5"}, "N"},
        {"2451545.25", 24, 1, {"J", "2451545.25"}, "y"},
    };
    for (const Case& c : cases) {
        StartRequest request;
        std::string problem;
        ASSERT_TRUE(parseStartWhen(c.when, 0, request, problem)) << c.when;
        request.stepHours = c.stepHours;
        request.southUp = c.southUp;
        std::vector<std::string> dialog = c.dialog;
        char step[32];
        std::snprintf(step, sizeof step, "%.17g", c.stepHours);
        // Only the Julian Day row leaves out its step, so 24 is added here as "24"; the date rows
        // already carry theirs.
        if (dialog.size() == 2)
            dialog.push_back(step);
        EXPECT_EQ(stateAfterRequest(request), stateAfterDialog(dialog, c.southKey)) << c.when;
    }
}

TEST(StartRequest, NowIsTheSystemClockInUniversalTime) {
    StartRequest request;
    std::string problem;
    // The second argument is the clock in Unix seconds. The 1845 seconds are 30 minutes 45 seconds
    // past 21:00, which gives the packed 21.3045 below.
    ASSERT_TRUE(
        parseStartWhen("now", 1798059600 + 1845, request, problem));  // 2026-12-23 21:30:45 UT
    EXPECT_FALSE(request.byJulianDay);
    EXPECT_EQ(request.date.year, 2026);
    EXPECT_EQ(request.date.month, 12);
    EXPECT_EQ(request.date.day, 23);
    EXPECT_EQ(request.date.utPacked, 21.3045);
}

TEST(StartRequest, MalformedWhenIsRefused) {
    // Some of these are well formed but name no real day: 2026 is not a leap year, and 10 October
    // 1582 fell in the days dropped by the Gregorian reform. 1e999 overflows a double.
    const char* bad[] = {"",
                         "tomorrow",
                         "2026-12-22T21",
                         "2026-12-22z",
                         "2026-12-22T21:00:05.1234567",
                         "2026-13-01T00:00",
                         "2026-12-32T00:00",
                         "2026-12-22T24:00",
                         "2026-12-22T21:60",
                         "2026-12-22T21:00:",
                         "2026-12-22 21:00",
                         "2026-02-29T00:00",
                         "1582-10-10T00:00",
                         "2451545x",
                         "inf",
                         "nan",
                         "1e999"};
    for (const char* when : bad) {
        StartRequest request;
        std::string problem;
        EXPECT_FALSE(parseStartWhen(when, 0, request, problem)) << when;
        EXPECT_FALSE(problem.empty()) << when;
    }
}

}  // namespace
}  // namespace uf
