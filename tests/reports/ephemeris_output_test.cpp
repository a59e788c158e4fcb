// The ephemeris command at the edges: the range of instants where the theory gives finite
// numbers, and output that cannot be written (a full disc, a closed descriptor, a reader that
// went away).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/program_run.h"
#include "cli/instant_range.h"
#include "data/reference_data.h"
#include "ephemeris/planet_geometry.h"
#include "ephemeris/satellite_theory.h"
#include "reports/ephemeris_command.h"
#include "time/julian_day.h"

namespace uf {
namespace {

namespace fs = std::filesystem;

// Standard output that takes `room` characters and then fails, counting what it was offered.
class FullOutput : public std::streambuf {
  public:
    // No buffer is set up, so every character written arrives in overflow one at a time, and the
    // failure comes at an exact count.
    explicit FullOutput(std::size_t room) : room_(room) {}
    std::string taken;
    // Goes up by one for each refused character. A stream marks itself bad after the first refusal
    // and sends no more, so it stays at 1 unless the command clears the state and writes again.
    std::size_t offeredAfterFailure = 0;

  protected:
    int_type overflow(int_type c) override {
        // An end-of-file argument carries no character; the answer must be something other than
        // end of file, which would mean failure.
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        // With a room of 0 the very first character is refused.
        if (taken.size() >= room_) {
            ++offeredAfterFailure;
            return traits_type::eof();
        }
        taken.push_back(traits_type::to_char_type(c));
        return c;
    }

  private:
    std::size_t room_;
};

// The text printed is not kept here; it is in the buffer that the caller passed to runInto.
struct CommandRun {
    int status = 0;
    std::string stderrText;
};

// Runs the command in this process with standard output sent to `out`.
CommandRun runInto(std::streambuf* out, const std::vector<std::string>& args) {
    std::ostringstream err;
    // The old buffers are kept so that they can be put back. The command must write through
    // std::cout and std::cerr to be caught here.
    std::streambuf* oldOut = std::cout.rdbuf(out);
    std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
    CommandRun result;
    result.status = runEphemerisCommand(args);
    // Both streams get their own buffers back before the local ones are destroyed. Setting a
    // buffer also clears the error state, so a write that failed in this run doesn't spoil the
    // next.
    std::cout.rdbuf(oldOut);
    std::cout.clear();
    std::cerr.rdbuf(oldErr);
    result.stderrText = err.str();
    return result;
}

// Counts newlines, so a last line without one is not counted.
int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(EphemerisRange, TheTheoryGivesFiniteNumbersThroughoutTheRange) {
    // The ends match the calendar: -99999 January 1 and 100000 January 1, 0h UT.
    EXPECT_EQ(calendarToJulianDay(1, 1, -99999, 0).julianDay, firstAcceptedJulianDay);
    EXPECT_EQ(calendarToJulianDay(1, 1, 100000, 0).julianDay, endOfAcceptedJulianDays);
    const ReferenceData data = loadReferenceData();
    // The end itself is outside the range, so the last sample is the largest double below it.
    const double last = std::nextafter(endOfAcceptedJulianDays, 0.0);
    const int samples = 4000;
    // The range of about 73 million days in 4000 steps gives a sample about every 50 years. The
    // last index takes the value above instead of the formula, which would give the excluded end.
    for (int k = 0; k <= samples; ++k) {
        const double jd =
            k == samples ? last
                         : firstAcceptedJulianDay +
                               (endOfAcceptedJulianDays - firstAcceptedJulianDay) * k / samples;
        const double T = (jd - 2451545) / 36525;
        const PlanetGeometry planet = computePlanetGeometry(data, T);
        ASSERT_TRUE(std::isfinite(planet.distance) && std::isfinite(planet.distanceModulus) &&
                    std::isfinite(planet.poleAngle) && std::isfinite(planet.lightTime))
            << jd;
        for (std::int16_t southUp : {0, 1}) {
            for (const ChartOffset& m : computeSatelliteOffsets(data, planet, T, southUp))
                ASSERT_TRUE(std::isfinite(m.x) && std::isfinite(m.y) && std::isfinite(m.depth))
                    << jd;
        }
    }
}

TEST(EphemerisRange, InstantsOutsideTheRangeAreRefused) {
    // 38245309.5 is the excluded end itself, and -34803576.6 lies a tenth of a day before the
    // start.
    const std::vector<std::vector<std::string>> refused = {
        {"--jd", "1e20"},
        {"--jd", "1e300"},
        {"--jd", "38245309.5"},
        {"--jd", "-34803576.6"},
        {"--date", "200000-01-01T00:00", "--csv"},
        {"--date", "-100000-12-31T23:59"},
    };
    for (const auto& args : refused) {
        std::ostringstream out;
        const CommandRun r = runInto(out.rdbuf(), args);
        EXPECT_EQ(r.status, 2) << args[1];
        // Refusal comes before any output, so not even a header is printed.
        EXPECT_EQ(out.str(), "") << args[1];
        EXPECT_EQ(lineCount(r.stderrText), 1) << r.stderrText;
        EXPECT_NE(r.stderrText.find("is outside the years -99999 to 99999"), std::string::npos)
            << r.stderrText;
    }
    // The first day's start is inside the range, the end is approached to a tenth of a day, and a
    // subnormal number and minus zero count as ordinary instants near JD 0.
    for (const char* jd : {"38245309.4", "-34803576.5", "1e-320", "-0"}) {
        std::ostringstream out;
        EXPECT_EQ(runInto(out.rdbuf(), {"--jd", jd}).status, 0) << jd;
        EXPECT_EQ(out.str().find("nan"), std::string::npos) << out.str();
    }
    std::ostringstream out;
    EXPECT_EQ(runInto(out.rdbuf(), {"--date", "99999-12-31T23:59:59", "--csv"}).status, 0);
}

// Two steps of 1e308 hours would overflow a double if multiplied first, yet the message shows a
// finite day: 1e308 / 24 * 2 = 8.33333e+306.
TEST(EphemerisRange, AStepThatLeavesTheRangeIsRefusedBeforeTheFirstRow) {
    std::ostringstream out;
    const CommandRun r =
        runInto(out.rdbuf(), {"--jd", "2451545", "--step-hours", "1e308", "--count", "3"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(r.stderrText,
              "uranus-finder ephemeris: --count: the last of the 3 instants, JD 8.33333e+306, is "
              "outside the years -99999 to 99999 (JD -34803576.5 to 38245309.5) (see "
              "'uranus-finder ephemeris --help')\n");
    // The last instant of a range that just fits is taken.
    std::ostringstream fits;
    // Nine instants a day apart end 8 days after the start, at 38245308.5, one day before the
    // excluded end; a tenth instant would fall on it.
    EXPECT_EQ(
        runInto(fits.rdbuf(), {"--jd", "38245300.5", "--step-hours", "24", "--count", "9", "--csv"})
            .status,
        0);
    EXPECT_EQ(lineCount(fits.str()), 1 + 9 * 5);
    // Tiny steps are steps: a subnormal number of hours is no error.
    std::ostringstream tiny;
    EXPECT_EQ(
        runInto(tiny.rdbuf(), {"--jd", "2451545", "--step-hours", "1e-320", "--count", "2"}).status,
        0);
    EXPECT_EQ(lineCount(tiny.str()), 1 + 10);
}

TEST(EphemerisOutput, AFailedWriteStopsTheCommandWithStatus1) {
    // The first room fails at the first character, the others after some text was taken. 100000
    // instants are far more than any of them holds.
    for (std::size_t room : {0, 100, 5000}) {
        FullOutput full(room);
        const CommandRun r = runInto(&full, {"--jd", "2451545", "--count", "100000", "--csv"});
        EXPECT_EQ(r.status, 1) << room;
        EXPECT_EQ(r.stderrText.rfind("uranus-finder ephemeris: cannot write to standard output", 0),
                  0u)
            << r.stderrText;
        EXPECT_EQ(lineCount(r.stderrText), 1) << r.stderrText;
        // Nothing more is offered once a write failed: the rest of the table is not computed.
        EXPECT_EQ(full.offeredAfterFailure, 1u) << room;
    }
    FullOutput full(10);
    EXPECT_EQ(runInto(&full, {"--help"}).status, 1);
}

// Gives each test a new folder and removes it afterwards; TearDown also runs when an ASSERT has
// failed.
struct EphemerisOutputRun : ::testing::Test {
    fs::path dir;
    void SetUp() override { dir = program_run::freshTestFolder("uranus-output-"); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(EphemerisOutputRun, LostOutputIsOneLineAndStatus1) {
    struct Case {
        const char* arguments;
        const char* redirection;
        const char* reason;
    };
    // These need a real process, because the reason in the message comes from the system. Writes
    // to /dev/full fail as on a full disc, and >&- starts the program with standard output closed.
    const Case cases[] = {
        {"ephemeris --jd 2451545 --count 3", ">/dev/full", "No space left on device"},
        {"ephemeris --jd 2451545 --count 3", ">&-", "Bad file descriptor"},
        {"ephemeris --help", ">/dev/full", "No space left on device"},
        {"--help", ">/dev/full", "No space left on device"},
        {"--version", ">/dev/full", "No space left on device"},
        {"tonight --site 52,0 --date 2026-12-22", ">/dev/full", "No space left on device"},
        {"tonight --help", ">&-", "Bad file descriptor"},
    };
    for (const Case& c : cases) {
        const program_run::RunResult run =
            program_run::runProgramWith(dir, c.arguments, "", c.redirection, "");
        EXPECT_EQ(run.status, 1) << c.arguments << c.redirection;
        EXPECT_EQ(lineCount(run.stderrText), 1) << run.stderrText;
        EXPECT_NE(run.stderrText.find(std::string("cannot write to standard output: ") + c.reason),
                  std::string::npos)
            << run.stderrText;
    }
    // A reader that goes away, with SIGPIPE ignored: the broken pipe stops the table.
    const program_run::RunResult piped =
        program_run::runProgramWith(dir, "ephemeris --jd 2451545 --count 200000 --csv", "",
                                    "| head -1 >/dev/null", "trap '' PIPE;");
    // With SIGPIPE ignored, a write to the closed pipe returns an error instead of ending the
    // program, so it can still print its message. The table is far longer than a pipe holds, so
    // writing goes on after head has left. The status isn't checked: a pipeline by default reports
    // that of its last command, here head.
    EXPECT_NE(piped.stderrText.find("cannot write to standard output: Broken pipe"),
              std::string::npos)
        << piped.stderrText;
}

}  // namespace
}  // namespace uf
