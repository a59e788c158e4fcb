// The one syntax of written dates: YYYY-MM-DD, YYYY-MM-DDTHH:MM[:SS[.fff]], each with an
// optional Z, or now.
#include "time/ut_date_text.h"

#include <gtest/gtest.h>

#include <string>

namespace uf {
namespace {

// 2026 December 24, 12h UT, as the system clock gives it.
constexpr std::time_t christmasEveNoon = 1798113600;

// The expected time is packed as HH.MMSS with the hundredths of a second in the fifth and sixth
// decimals, so 21:07:05.25 is 21.070525. A date without a time reads as 0h and sets dateOnly; any
// written time, even on the hour, clears it.
TEST(WrittenDate, TheFormsReadAsTheStartDialogsEntry) {
    struct Case {
        const char* text;
        double month, day, year, utPacked;
        bool dateOnly;
    };
    // The last two rows hold the year's range: a minus sign is accepted, and so are more than four
    // digits.
    const Case cases[] = {
        {"2026-12-24", 12, 24, 2026, 0, true},
        {"2026-12-24Z", 12, 24, 2026, 0, true},
        {"2026-12-24T21:00", 12, 24, 2026, 21.0, false},
        {"2026-12-24T21:07Z", 12, 24, 2026, 21.07, false},
        {"2026-12-24T21:07:05", 12, 24, 2026, 21.0705, false},
        {"2026-12-24T21:07:05Z", 12, 24, 2026, 21.0705, false},
        // Fractions of a second to the hundredth the dialog keeps: .5 is 50, .125 is 12.
        {"2026-12-24T21:07:05.5", 12, 24, 2026, 21.070550, false},
        {"2026-12-24T21:07:05.25Z", 12, 24, 2026, 21.070525, false},
        {"2026-12-24T21:07:05.125", 12, 24, 2026, 21.070512, false},
        {"2026-12-24T21:07:05.000", 12, 24, 2026, 21.0705, false},
        {"-0044-03-15T12:00", 3, 15, -44, 12, false},
        {"123456-01-01", 1, 1, 123456, 0, true},
    };
    for (const Case& c : cases) {
        WrittenDate date;
        // Preset to the opposite of the expected value, so a reader that leaves the flag untouched
        // fails instead of passing on a default.
        date.dateOnly = !c.dateOnly;
        ASSERT_EQ(readWrittenDate(c.text, christmasEveNoon, date), DateProblem::none) << c.text;
        EXPECT_EQ(date.month, c.month) << c.text;
        EXPECT_EQ(date.day, c.day) << c.text;
        EXPECT_EQ(date.year, c.year) << c.text;
        // Compared exactly: the packed time must be the very double that the typed decimals give,
        // with no error left from summing hours, minutes and seconds.
        EXPECT_EQ(date.utPacked, c.utPacked) << c.text;
        EXPECT_EQ(date.dateOnly, c.dateOnly) << c.text;
    }
    // "now" takes its date and time from the clock value passed in, which keeps the result fixed,
    // and it counts as having a time.
    WrittenDate now;
    ASSERT_EQ(readWrittenDate("now", christmasEveNoon, now), DateProblem::none);
    EXPECT_EQ(now.day, 24);
    EXPECT_EQ(now.utPacked, 12);
    EXPECT_FALSE(now.dateOnly);
}

// The digits past the hundredths, to the microsecond, and the leap second, in the seconds the
// packed time leaves out.
TEST(WrittenDate, FinerFractionsAndTheLeapSecondAreKeptBesideThePackedTime) {
    // Hundredths are cut, not rounded: 5.009 s packs as 05 and leaves 0.009, 5.125 s packs as
    // 05.12 and leaves 0.005. Second 60 packs as 59 with one second left over, and a fraction
    // written after it adds nothing: 60.75 also leaves 1.
    const struct {
        const char* text;
        double utPacked, secondsPastPacked;
    } cases[] = {
        {"2026-12-24T21:07:05.25", 21.070525, 0},
        {"2026-12-24T21:07:05.009", 21.0705, 0.009},
        {"2026-12-24T21:07:05.125", 21.070512, 0.005},
        {"2026-12-24T21:07:05.123456Z", 21.070512, 0.003456},
        {"2026-12-24T21:07:05.000001", 21.0705, 0.000001},
        {"2026-12-31T23:59:60", 23.5959, 1},
        {"2026-12-31T23:59:60.75Z", 23.5959, 1},
    };
    for (const auto& c : cases) {
        WrittenDate date;
        ASSERT_EQ(parseUtDateTime(c.text, date), DateProblem::none) << c.text;
        EXPECT_EQ(date.utPacked, c.utPacked) << c.text;
        EXPECT_NEAR(date.secondsPastPacked, c.secondsPastPacked, 1e-12) << c.text;
    }
    // 23:59:59 plus the second left over is the next midnight, so the leap second and 0h of
    // January 1 must give the same Julian day to the bit.
    WrittenDate leap, next;
    ASSERT_EQ(parseUtDateTime("2026-12-31T23:59:60", leap), DateProblem::none);
    ASSERT_EQ(parseUtDateTime("2027-01-01", next), DateProblem::none);
    EXPECT_EQ(writtenJulianDay(leap), writtenJulianDay(next));
    EXPECT_EQ(dateProblemText(DateProblem::tooFine),
              "gives a fraction of a second of more than 6 digits (to the microsecond)");
}

TEST(WrittenDate, OtherTextsSayWhyAndListTheForms) {
    // Second 60 is accepted at 23:59 but refused at 23:58, and 61 is refused even there. October
    // 10, 1582 falls between the 4th, the last Julian day, and the 15th, the first Gregorian one,
    // so it has its own problem apart from noSuchDay.
    const std::pair<const char*, DateProblem> cases[] = {
        {"2026-12-24T21", DateProblem::wrongForm},
        {"2026-12-24T21:00:05.", DateProblem::wrongForm},
        {"2026-12-24T21:00:05.1234567", DateProblem::tooFine},
        {"2026-12-24T21:00.5", DateProblem::wrongForm},
        {"2026-12-24ZZ", DateProblem::wrongForm},
        {"2026-12-24z", DateProblem::wrongForm},
        {"2026-12-24 21:00", DateProblem::wrongForm},
        {"24/12/2026", DateProblem::wrongForm},
        {"NOW", DateProblem::wrongForm},
        {"", DateProblem::wrongForm},
        {"2026-02-29", DateProblem::noSuchDay},
        {"2026-13-01T00:00Z", DateProblem::noSuchDay},
        {"1582-10-10", DateProblem::calendarGap},
        {"2026-12-24T24:00", DateProblem::noSuchTime},
        {"2026-12-24T23:58:60", DateProblem::noSuchTime},
        {"2026-12-24T23:59:61", DateProblem::noSuchTime},
    };
    for (const auto& [text, problem] : cases) {
        WrittenDate date;
        EXPECT_EQ(readWrittenDate(text, christmasEveNoon, date), problem) << text;
    }
    EXPECT_EQ(dateProblemText(DateProblem::wrongForm),
              "is not a date of the form YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS[.fff]] (UT, each with "
              "an optional Z) or now");
}

}  // namespace
}  // namespace uf
