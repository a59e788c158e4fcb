// --start and --step-hours of the chart follow the same number rule and the same range of
// instants as the ephemeris command.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/program_run.h"

namespace uf {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder, where the script lets one idle poll pass and then dumps the
// state. The presence of start.json therefore shows that a run got as far as the script's second
// line.
struct StartOption : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = program_run::freshTestFolder("uranus-start-");
        std::ofstream(dir / "script.txt") << "idle 1\nstate start.json\n";
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(StartOption, BadStepsAndInstantsGiveOneLineAndStatus2) {
    const char* refused[] = {
        "--start now --step-hours nan",
        "--start now --step-hours inf",
        "--start now --step-hours -inf",
        "--start now --step-hours 1e400",
        "--start now --step-hours ''",
        "--start now --step-hours 0x10",
        "--start 1e20",
        "--start -1e300",
        "--start nan",
        "--start 200000-01-01T00:00",
        "--start -100000-06-01T00:00:00",
        "--start 38245309.5",
    };
    for (const char* arguments : refused) {
        const program_run::RunResult run =
            program_run::runProgram(dir, std::string(arguments) + " --headless script.txt");
        EXPECT_EQ(run.status, 2) << arguments << ": " << run.stderrText;
        EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1)
            << run.stderrText;
        // A refusal has to come before the script runs: its second line would have left this file
        // behind.
        EXPECT_FALSE(fs::exists(dir / "start.json")) << arguments;
    }
}

// 1e-320 is below the smallest normal double, about 2.2e-308, but is not zero. A reader that
// treats underflow like the overflow of 1e400 would wrongly refuse it.
TEST_F(StartOption, TinyNumbersAreNumbers) {
    struct Case {
        const char* arguments;
        double centuries;  // centuriesJ2000 after the first pass and one idle poll: two passes
        double step;       // stepCenturies
    };
    // An hour is 1/876600 of a century (36525 days of 24 hours). The first pass is at the start
    // instant itself, so two passes move on by one step. Next to 2451545 the 1e-320 rounds away,
    // hence the plain 0. In the second row 1e-320 / 876600 is under half the smallest subnormal,
    // so the expected step is exactly 0.
    const Case cases[] = {
        {"--start 1e-320 --step-hours 1", (0 - 2451545.0) / 36525 + 1 / 876600.0, 1 / 876600.0},
        {"--start 2451545 --step-hours 1e-320", 0, 1e-320 / 876600},
    };
    for (const Case& c : cases) {
        const program_run::RunResult run =
            program_run::runProgram(dir, std::string(c.arguments) + " --headless script.txt");
        ASSERT_EQ(run.status, 0) << c.arguments << ": " << run.stderrText;
        const nlohmann::json state =
            nlohmann::json::parse(program_run::readFile(dir / "start.json"));
        // The comparison is exact, so the expected values must be computed with operations that
        // round as the program's do.
        EXPECT_EQ(state["centuriesJ2000"].get<double>(), c.centuries) << c.arguments;
        EXPECT_EQ(state["stepCenturies"].get<double>(), c.step) << c.arguments;
    }
}

}  // namespace
}  // namespace uf
