// The printed finder chart of 2034 March 9, 0h UT (a star of magnitude 10.6 among the satellites)
// from 52.1 N, 4.5 E,
// with the built-in stars and turned 20 degrees, as `chart --out` writes it in SVG and in PNG,
// compared byte for byte with tests/data/golden/finder-chart.svg and finder-chart.png. A page
// that differs is kept in a temporary folder (its path is printed). After a deliberate change to
// the page, record the files anew and look at them:
//     URANUS_UPDATE_GOLDEN=1 build/uranus-tests --gtest_filter='GoldenFinderChart.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program_run.h"

namespace uf {
namespace {

namespace fs = std::filesystem;

void expectGolden(const std::string& ending) {
    const fs::path dir = program_run::freshTestFolder("uranus-finder-golden-");
    const fs::path made = dir / ("finder-chart" + ending);
    // A program of its own: cairo numbers its surfaces and keeps its fonts through a process.
    const program_run::RunResult r = program_run::runProgram(
        dir,
        "chart --start 2034-03-09T00:00 --site 52.1,4.5 --stars --rotate 20 --no-config "
        "--out '" +
            made.string() + "'",
        program_run::cairoEnvironment());
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const fs::path golden = fs::path(URANUS_TEST_DATA_DIR) / "golden" / made.filename();
    if (std::getenv("URANUS_UPDATE_GOLDEN") != nullptr) {
        fs::copy_file(made, golden, fs::copy_options::overwrite_existing);
        return;
    }
    EXPECT_TRUE(program_run::readFile(made) == program_run::readFile(golden))
        << made << " differs from " << golden;
}

TEST(GoldenFinderChart, Svg) {
    expectGolden(".svg");
}

TEST(GoldenFinderChart, Png) {
    expectGolden(".png");
}

}  // namespace
}  // namespace uf
