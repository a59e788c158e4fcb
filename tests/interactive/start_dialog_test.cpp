/*
 * Feeds queued keystrokes to the start dialog and checks the text left on the screen, the state it
 * fills and the instant at which the chart begins. When the queued keys run out the run stops, so
 * the screen still shows the question that was waiting for an answer. Adding the orientation
 * answer lets the chart start, and the first recorded poll then gives its instant in Julian
 * centuries from 2451545. Two tests use a console of their own instead of the harness, to watch
 * the state between keys and to check the centring alone.
 */
#include "interactive/start_dialog.h"

#include <gtest/gtest.h>

#include "chart_run_harness.h"
#include "doubles/key_queue.h"

namespace uf {
namespace {

using testing::ChartHarness;

// Screen rows compare as full 80-column strings, so stray characters to the right of the text also
// fail a test. The text must not be longer than the width: the subtraction is unsigned and would
// wrap.
std::string padded(const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), ' ');
}

TEST(StartDialog, DateEntryEchoesTheJulianDay) {
    ChartHarness h;
    h.keys.push("D");
    h.keys.pushLine("1,1,2000");
    h.keys.pushLine("12");
    h.keys.pushLine("24");
    h.run_();  // the keys run out at the orientation question
    EXPECT_EQ(h.row(1), padded(std::string(13, ' ') + "ENTER START DATE", 80));
    EXPECT_EQ(h.row(2), std::string(80, ' '));
    EXPECT_EQ(h.row(3), padded("CHOOSE:", 80));
    EXPECT_EQ(h.row(4), padded("MO/DAY/YR OR JD (D/J/Q)", 80));
    EXPECT_EQ(h.row(5), padded("MO,DY,YR(4DIGIT): ? 1,1,2000", 80));
    EXPECT_EQ(h.row(6), padded("UT (HR.MISEHU)? 12", 80));
    EXPECT_EQ(h.row(7), padded("JD:  2451545", 80));
    EXPECT_EQ(h.row(8), std::string(80, ' '));
    EXPECT_EQ(h.row(9), padded("TIME INCREMENT IN HRS: ? 24", 80));
    EXPECT_EQ(h.row(11), padded("WANT SOUTH POLE UP?", 80));
    EXPECT_EQ(h.state.julianDay, 2451545.0);
}

// The three typed values fall on one civil date because a Julian Day begins at noon: 2451544.5 is
// 0 h, 2451545 is 12 h and 2451545.25 is 18 h of January 1.
TEST(StartDialog, JulianDayEntryEchoesTheDateAndTime) {
    struct Case {
        const char* typed;
        const char* utEcho;
        double centuries;
    };
    const Case cases[] = {
        {"2451545", "UT:  12", 0.0},
        {"2451544.5", "UT: 0", -0.5 / 36525},
        {"2451545.25", "UT:  18", 0.25 / 36525},
    };
    for (const Case& c : cases) {
        ChartHarness h;
        h.keys.push("j");
        h.keys.pushLine(c.typed);
        h.keys.pushLine("1");
        h.run_();  // stops at the orientation question
        EXPECT_EQ(h.row(5), padded(std::string("JD: ? ") + c.typed, 80)) << c.typed;
        EXPECT_EQ(h.row(6), padded("DATE:  1 / 1 / 2000", 80)) << c.typed;
        EXPECT_EQ(h.row(7), padded(c.utEcho, 80)) << c.typed;

        // A second run answers the orientation question as well, so the chart starts; its first
        // poll must carry exactly the typed instant, not one a step away.
        ChartHarness started;
        started.keys.push("J");
        started.keys.pushLine(c.typed);
        started.keys.pushLine("1");
        started.keys.push("N");
        started.run_();
        ASSERT_FALSE(started.keys.polledCenturies.empty());
        EXPECT_EQ(started.keys.polledCenturies[0], c.centuries) << c.typed;
    }
}

// The time is typed as hours and minutes, so 1.3 means 1 h 30 min, or 0.0625 day after 2451729.5.
// The tolerance of 1e-15 century is about 3 microseconds.
TEST(StartDialog, DateAndJulianDayEntriesStartAtTheSameInstant) {
    ChartHarness byDate;
    byDate.enterDate("7,4,2000", "1.3", "1");
    byDate.run_();
    ChartHarness byJd;
    byJd.keys.push("J");
    byJd.keys.pushLine("2451729.5625");  // 2000 July 4, 1 h 30 min
    byJd.keys.pushLine("1");
    byJd.keys.push("N");
    byJd.run_();
    ASSERT_FALSE(byDate.keys.polledCenturies.empty());
    ASSERT_FALSE(byJd.keys.polledCenturies.empty());
    EXPECT_NEAR(byDate.keys.polledCenturies[0], byJd.keys.polledCenturies[0], 1e-15);
}

// The refused attempt stays on the screen, so the second prompt stands four rows below the first,
// at rows 7 and 8 instead of 3 and 4.
TEST(StartDialog, WrongKeyPrintsReenterAndAsksAgain) {
    ChartHarness h;
    h.keys.push("?");
    h.run_();  // stops at the second CHOOSE prompt
    EXPECT_EQ(h.row(5), padded("REENTER", 80));
    EXPECT_EQ(h.row(6), std::string(80, ' '));
    EXPECT_EQ(h.row(7), padded("CHOOSE:", 80));
    EXPECT_EQ(h.row(8), padded("MO/DAY/YR OR JD (D/J/Q)", 80));
}

TEST(StartDialog, QClearsTheScreenAndEndsBeforeAnyChart) {
    // The second case quits after a refused key, so Q must also work when the question is asked
    // again.
    for (const char* keys : {"q", "xQ"}) {
        ChartHarness h;
        h.keys.pushText(keys);
        h.run_();
        EXPECT_TRUE(h.endedByQ) << keys;
        EXPECT_EQ(h.state.planetComputations, 0);
        EXPECT_EQ(h.state.passes, 0);
        for (std::uint8_t pixel : h.console.raster()) {
            ASSERT_EQ(pixel, 0);
        }
    }
}

TEST(StartDialog, OrientationKeys) {
    // Only y in either case turns south up; Enter and an unrelated key both count as no, without a
    // second question.
    const std::pair<const char*, int> cases[] = {{"y", 1}, {"Y", 1}, {"N", 0}, {"\r", 0}, {"z", 0}};
    for (const auto& [key, southUp] : cases) {
        ChartHarness h;
        h.enterDate("1,1,2000", "12", "1", key);
        h.run_();
        EXPECT_EQ(h.state.view.southUp, southUp) << key;
        EXPECT_EQ(h.state.view.trailsOn, 0);
    }
}

// Keeps the fields of the state that the dialog fills, as they stand at every key read.
class StateAtEachKey : public KeyQueue {
  public:
    explicit StateAtEachKey(const AppState& state) : state_(state) {}
    struct Seen {
        double calMonth, calDay, calYear, stepCenturies;
    };
    // The snapshot comes before the key is taken, so entry n shows the state while key n was still
    // awaited.
    std::string readKey(const Raster& screen) override {
        seen.push_back({state_.calendar.month, state_.calendar.day, state_.calendar.year,
                        state_.stepCenturies});
        return KeyQueue::readKey(screen);
    }
    std::vector<Seen> seen;

  private:
    const AppState& state_;
};

TEST(StartDialog, EachEntryIsInTheStateBeforeTheNextQuestion) {
    // A state dump taken at a question shows every entry made before it: the date while the time
    // is asked for, the step while the orientation is asked for.
    const ReferenceData data = loadReferenceData();
    AppState state = startUpState();
    state.stepCenturies = 99;  // left from an earlier run of the dialog
    StateAtEachKey keys(state);
    Console console(keys);
    keys.push("D");
    keys.pushLine("3,4,2001");
    keys.pushLine("6");
    keys.pushLine("24");
    keys.push("N");
    ASSERT_TRUE(startDialog(console, state));
    // Reads: D, 9 keys of the date line, 2 of the time line, 3 of the step line, the orientation.
    ASSERT_EQ(keys.seen.size(), 16u);
    // Read 0 is D and reads 1 to 9 are the eight characters of the date plus Enter, so read 10 is
    // the first key of the time.
    const StateAtEachKey::Seen& atTime = keys.seen[10];
    EXPECT_EQ(atTime.calMonth, 3);
    EXPECT_EQ(atTime.calDay, 4);
    EXPECT_EQ(atTime.calYear, 2001);
    // Read 14 is the Enter that closes the step line, so the old 99 must still stand there. The
    // next read, the orientation, sees 24 h as a fraction of the 876600 hours in a century (36525
    // x 24).
    EXPECT_EQ(keys.seen[14].stepCenturies, 99);
    EXPECT_EQ(keys.seen.back().stepCenturies, 24.0 / 876600);
}

TEST(StartDialog, WriteCentredRoundsHalfToEven) {
    KeyQueue keys;
    Console console(keys);
    console.setGraphicsMode();
    writeCentred(console, "ENTER START DATE");  // (40 - 16) / 2 = 12 -> 13 blanks
    // Rounding halves upward would give 19 and so 20 blanks here, while the five-letter case below
    // would come out the same either way.
    writeCentred(console, "ABC");               // 18.5 -> 18 -> 19 blanks
    writeCentred(console, "ABCDE");             // 17.5 -> 18 -> 19 blanks
    EXPECT_EQ(screenRow(console.raster(), 1),
              padded(std::string(13, ' ') + "ENTER START DATE", 80));
    EXPECT_EQ(screenRow(console.raster(), 2), padded(std::string(19, ' ') + "ABC", 80));
    EXPECT_EQ(screenRow(console.raster(), 3), padded(std::string(19, ' ') + "ABCDE", 80));
}

}  // namespace
}  // namespace uf
