// `uranus-finder identify` as a user runs it: the status and the one line of a bad request or a
// bad file, the refusal of a photograph without the planet, and the JSON's fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/program_run.h"

namespace {

using program_run::freshTestFolder;
using program_run::runProgramWith;

// Ends in a slash so a file name can follow directly. The commands below put the joined path in
// single quotes, so a data folder with spaces in its name stays one argument.
const std::string photos = std::string(URANUS_TEST_DATA_DIR) + "/photos/";

TEST(IdentifyRun, BadRequestsAndFilesGiveOneLineAndStatusTwo) {
    // The program runs inside this folder: the bare names in the cases, cut.fits and text.fits,
    // are the files written here, while missing.fits and missing.csv are never made.
    const std::filesystem::path dir = freshTestFolder("identify-run-");
    {
        // The block closes the input before any run; the two outputs are temporaries, each flushed
        // and closed at the end of its own statement.
        std::ifstream in(photos + "bitpix16.fits", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // FITS is laid out in blocks of 2880 bytes, so 3000 bytes keep one whole block and 120
        // bytes of the next.
        std::ofstream(dir / "cut.fits", std::ios::binary) << bytes.substr(0, 3000);
        // The name ends in .fits but the content does not bear it out, and the message expected
        // below lists every format tried.
        std::ofstream(dir / "text.fits") << "not a photograph\n";
    }
    struct Case {
        std::string arguments;
        std::string words;  // in the line
    };
    // Each case pairs the arguments with a piece of the message that tells this failure from the
    // others, usually the option at fault. cut.fits is given a time so that a missing one, the
    // first case, cannot be the complaint.
    const std::vector<Case> cases = {
        {"identify '" + photos + "no-time.fits'", "--time"},
        {"identify missing.fits", "cannot read missing.fits"},
        {"identify cut.fits --time 2026-12-22T21:00", "truncated"},
        {"identify text.fits", "not a FITS, PNG, JPEG or TIFF file"},
        {"identify '" + photos + "bitpix16.fits' --time 2026-13-01T00:00", "--time"},
        {"identify '" + photos + "bitpix16.fits' --scale 0.5 --focal-length 800 --pixel-size 4",
         "excludes"},
        {"identify '" + photos + "bitpix16.fits' --scale -1", "--scale"},
        {"identify '" + photos + "bitpix16.fits' --csv --json", "excludes"},
        {"identify", "IMAGE"},
        {"identify '" + photos + "bitpix16.fits' --stars missing.csv", "cannot read star file"},
        {"identify '" + photos + "bitpix16.fits' --planet 12", "--planet"},
        {"identify '" + photos + "bitpix16.fits' --planet 12,-4", "--planet"},
        {"identify '" + photos + "bitpix16.fits' --rotation north", "--rotation"},
        {"identify '" + photos + "bitpix16.fits' --rotation 10,0", "--rotation"},
        {"identify '" + photos + "bitpix16.fits' --mirrored maybe", "--mirrored"},
        {"identify '" + photos + "bitpix16.fits' --mpc 5000", "--mpc"},
        {"identify '" + photos + "bitpix16.fits' --mpc z84", "--mpc"},
        {"identify '" + photos + "bitpix16.fits' --mpc 500 --json", "excludes"},
        {"identify '" + photos + "bitpix16.fits' --telescope 800,100 --no-config", "--camera"},
        {"identify '" + photos + "bitpix16.fits' --camera nosuch --no-config", "no camera"},
        {"identify '" + photos + "bitpix16.fits' --camera 100,100,0 --no-config", "--camera"},
        {"identify '" + photos + "bitpix16.fits' --camera 1000,800,3.8 --scale 0.5", "excludes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto run = runProgramWith(dir, c.arguments, "", "", "");
        // Status 2 stands for a bad request or input; a refused photograph or a failed output
        // gives 1 in the tests below.
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.stderrText.find(c.words), std::string::npos) << run.stderrText;
        // Exactly one newline: a message left unended would count 0, and a usage text printed
        // after it more than 1.
        EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1)
            << run.stderrText;
    }
}

TEST(IdentifyRun, OutputsThatCannotBeWrittenGiveStatusOne) {
    const std::filesystem::path dir = freshTestFolder("identify-run-");
    const auto picture = runProgramWith(
        dir, "identify '" + photos + "sky.fits' --out /nonexistent/folder/out.png", "", "", "");
    EXPECT_EQ(picture.status, 1);
    // The refusal of sky.fits gives status 1 too, as the next test shows, so only this text proves
    // that the failed write was reported.
    EXPECT_NE(picture.stderrText.find("cannot write /nonexistent/folder/out.png"),
              std::string::npos)
        << picture.stderrText;
    // On Linux /dev/full opens normally and fails each write for want of space, so the error shows
    // only if the program checks its output once written or flushed.
    const auto table =
        runProgramWith(dir, "identify '" + photos + "sky.fits' --csv", "", ">/dev/full", "");
    EXPECT_EQ(table.status, 1);
    EXPECT_NE(table.stderrText.find("cannot write to standard output"), std::string::npos)
        << table.stderrText;
}

TEST(IdentifyRun, APhotographWithoutThePlanetIsRefusedWithItsReason) {
    const std::filesystem::path dir = freshTestFolder("identify-run-");
    const auto run = runProgramWith(
        dir, "identify '" + photos + "sky.fits' --json --out picture.png", "", "", "");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.stderrText.find("no planet"), std::string::npos) << run.stderrText;
    // The parse throws on anything besides one JSON document, so the refusal's message must stay
    // off standard output.
    const nlohmann::json result = nlohmann::json::parse(run.stdoutText);
    EXPECT_EQ(result["identified"], false);
    EXPECT_NE(result["reason"].get<std::string>().find("no planet"), std::string::npos);
    // DATE-OBS 21:00:00.5 and EXPTIME 60: the middle of the exposure.
    EXPECT_NEAR(result["instant_jd_ut"].get<double>(), 2461397.375 + 30.5 / 86400, 1e-8);
    // A refusal keeps the same fields for whoever reads the JSON; a key whose value is null counts
    // as present.
    for (const char* key :
         {"planet", "scale_arcsec_per_px", "rotation_deg", "mirrored", "sources", "warnings"})
        EXPECT_TRUE(result.contains(key)) << key;
    // The picture is written in the run's folder even though nothing was identified.
    EXPECT_TRUE(std::filesystem::exists(dir / "picture.png"));
}

TEST(IdentifyRun, TimeAndExposureOnTheCommandLineOverTheFiles) {
    const std::filesystem::path dir = freshTestFolder("identify-run-");
    const auto run = runProgramWith(dir,
                                    "identify '" + photos +
                                        "date-avg.fits' --time 2026-12-22T22:00:00 "
                                        "--exposure 20 --json",
                                    "", "", "");
    const nlohmann::json result = nlohmann::json::parse(run.stdoutText);
    // 22:00:00 is 3600 s after the Julian Day 2461397.375 (21:00 UT), and half of the 20 s
    // exposure adds 10. The tolerance of 1e-8 day is about 0.9 ms, so leaving out the half
    // exposure would fail.
    EXPECT_NEAR(result["instant_jd_ut"].get<double>(), 2461397.375 + (3600 + 10) / 86400.0, 1e-8);
    const auto file =
        runProgramWith(dir, "identify '" + photos + "date-avg.fits' --json", "", "", "");
    // Without the options the same file gives 21:00:00 exactly, which shows that the hour's shift
    // above came from the command line.
    EXPECT_NEAR(nlohmann::json::parse(file.stdoutText)["instant_jd_ut"].get<double>(), 2461397.375,
                1e-8);
}

}  // namespace
