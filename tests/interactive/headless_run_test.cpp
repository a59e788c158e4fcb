// End-to-end runs of the program binary on scripts: the files a script asks for, the exit
// status, and the errors of the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/program_run.h"

namespace {

namespace fs = std::filesystem;

using program_run::readFile;
using program_run::runProgram;
using program_run::RunResult;

// Runs the program on small scripts and judges it by what it leaves behind: exit status, messages,
// PNG bytes, screen text and the JSON state. A test writes its script into dir_, starts the
// program there through runProgram, and reads the files back by the names the script gave them.
// SetUp makes a new folder for each test and TearDown deletes it, so tests share no files. Within
// one test the folder stays, and a later run overwrites the output of an earlier one, so results
// must be read before the next run.
class HeadlessRun : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = program_run::freshTestFolder("uranus-headless-"); }
    void TearDown() override { fs::remove_all(dir_); }
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the program is started.
    void writeScript(const std::string& text) { std::ofstream(dir_ / "script.txt") << text; }
    fs::path dir_;
};

// The dialog starts the chart at 12 h with a step of 1 hour. The two idle polls let it advance
// twice, so the three files show the third pass, at 14 h.
TEST_F(HeadlessRun, ExampleScriptWritesItsThreeFiles) {
    writeScript(
        "key D\n"
        "type 1,1,2000\n"
        "type 12\n"
        "type 1\n"
        "key N\n"
        "idle 2\n"
        "shot chart.png\n"
        "text chart.txt\n"
        "state chart.json\n");
    const RunResult run = runProgram(dir_, "--headless script.txt");
    EXPECT_EQ(run.status, 0) << run.stderrText;
    // Running out of script is reported on stderr, yet it still counts as a normal end with status
    // 0.
    EXPECT_NE(run.stderrText.find("end of script"), std::string::npos);
    ASSERT_TRUE(fs::exists(dir_ / "chart.png"));
    const std::string text = readFile(dir_ / "chart.txt");
    // The text file holds the screen's 30 rows, each closed by a line end.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 30);
    EXPECT_NE(text.find(" 1 / 1 / 2000   UT: 14.00  NORTH IS UP   GRID SIZE:"), std::string::npos)
        << text;
    const nlohmann::json state = nlohmann::json::parse(readFile(dir_ / "chart.json"));
    EXPECT_EQ(state["passes"], 3);
    // Three passes but one computation: the two later passes go on with the planet's values from
    // the first.
    EXPECT_EQ(state["planetComputations"], 1);
    // The start, 2000 January 1 at 12 h, is T = 0. Two steps of one hour give 2 hours, and a
    // Julian century has 36525 x 24 = 876600 hours. The comparison is exact, so round-off added by
    // the stepping would fail here.
    EXPECT_EQ(state["centuriesJ2000"].get<double>(), 2 / 876600.0);
    EXPECT_EQ(state["calYear"].get<double>(), 2000);
    // The state's text drops trailing zeros and keeps a leading blank, unlike the 14.00 of the
    // status line.
    EXPECT_EQ(state["utText"], " 14");
    ASSERT_EQ(state["moons"].size(), 5u);
    EXPECT_EQ(state["moons"][0]["name"], "Ariel");
    EXPECT_EQ(state["moons"][4]["name"], "Miranda");
}

// One idle poll gives two passes, and a single step of 2 hours from 12 h reaches the same T as the
// two hourly steps of the example script. No dialog keys are needed, because the options supply
// date, step and orientation.
TEST_F(HeadlessRun, StartOptionOpensTheChartAtTheInstant) {
    writeScript("idle 1\nstate start.json\ntext start.txt\n");
    const RunResult run = runProgram(
        dir_, "--start 2000-01-01T12:00 --step-hours 2 --south-up --headless script.txt");
    EXPECT_EQ(run.status, 0) << run.stderrText;
    const nlohmann::json state = nlohmann::json::parse(readFile(dir_ / "start.json"));
    EXPECT_EQ(state["passes"], 2);
    EXPECT_EQ(state["centuriesJ2000"].get<double>(), 2 / 876600.0);
    EXPECT_EQ(state["southUp"], 1);
    EXPECT_NE(readFile(dir_ / "start.txt").find("SOUTH IS UP"), std::string::npos);
}

// The text is taken before Z is pressed, so it shows the effect of the option alone. Status 0 also
// requires that the events after it were used up, since events left over at the end give status 1.
TEST_F(HeadlessRun, MirrorOptionShowsTheDiagonalView) {
    writeScript("text mirror.txt\nkey Z\nidle 1\nstate mirror.json\n");
    const RunResult run =
        runProgram(dir_, "--mirror --start 2026-12-22T21:00 --headless script.txt");
    EXPECT_EQ(run.status, 0) << run.stderrText;
    EXPECT_NE(readFile(dir_ / "mirror.txt").find("NORTH UP, MIRROR"), std::string::npos);
}

// The screen of a run opened at the golden instant with the given options, as PNG bytes.
std::string shotWith(const fs::path& dir, const std::string& options) {
    std::ofstream(dir / "shot-script.txt") << "idle 1\nshot shot.png\ntext shot.txt\n";
    // Without this, a run that wrote no picture would hand back the one from the call before, and
    // two charts would seem equal.
    fs::remove(dir / "shot.png");
    const RunResult run =
        runProgram(dir, options + " --start 2026-12-22T21:00 --headless shot-script.txt");
    EXPECT_EQ(run.status, 0) << options << ": " << run.stderrText;
    return readFile(dir / "shot.png");
}

TEST_F(HeadlessRun, RotationsOfWholeAndHalfTurnsShowTheChartsOfNorthAndSouthUp) {
    const std::string northUp = shotWith(dir_, "");
    const std::string southUp = shotWith(dir_, "--south-up");
    // Two missing pictures would compare equal, so the reference has to hold something before the
    // others are measured against it.
    ASSERT_FALSE(northUp.empty());
    EXPECT_NE(northUp, southUp);
    EXPECT_EQ(shotWith(dir_, "--rotate 0"), northUp);
    EXPECT_EQ(shotWith(dir_, "--rotate 180"), southUp);
    // The rotation adds to the half turn of --south-up: 180 - 180 = 0, which is north up.
    EXPECT_EQ(shotWith(dir_, "--rotate -180 --south-up"), northUp);
    // Whole turns drop out: 900 = 2 x 360 + 180, the same as a half turn.
    EXPECT_EQ(shotWith(dir_, "--rotate 900"), southUp);
    const std::string turned = shotWith(dir_, "--rotate 30 --mirror");
    EXPECT_NE(turned, northUp);
    // shotWith rewrites shot.txt at each call, so this reads the text of the run just made, with
    // the rotation of 30 and the mirror.
    EXPECT_NE(readFile(dir_ / "shot.txt").find("  PA 30 UP, MIRROR   GRID SIZE:"),
              std::string::npos);
}

TEST_F(HeadlessRun, QuitInTheDialogEndsWithStatusZero) {
    writeScript("# the dialog only\nkey Q\n");
    const RunResult run = runProgram(dir_, "--headless script.txt");
    EXPECT_EQ(run.status, 0);
}

TEST_F(HeadlessRun, CommandLineErrorsAreOneLineWithStatusTwo) {
    // The cases cover an unknown option, missing values, values out of range and files that cannot
    // be read. "--step-hours 2" is refused although its value is good, because it needs --start.
    // C's number parsing accepts "nan" and turns 1e999 into infinity, so --rotate has to demand a
    // finite number as well.
    const char* bad[] = {"--bogus",
                         "--window-scale",
                         "--window-scale x",
                         "--rate 0",
                         "--headless missing-script.txt",
                         "--headless ''",
                         "--start tomorrow",
                         "--start 2026-12-22T25:00",
                         "--step-hours 2",
                         "--start now --step-hours x",
                         "--rotate",
                         "--rotate north",
                         "--rotate nan",
                         "--rotate 1e999"};
    for (const char* arguments : bad) {
        const RunResult run = runProgram(dir_, arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        // Exactly one line end: neither silence nor a full usage text passes.
        EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1)
            << arguments << ": " << run.stderrText;
        EXPECT_NE(run.stderrText.find("--help"), std::string::npos) << arguments;
    }
}

TEST_F(HeadlessRun, HelpAndVersion) {
    const RunResult help = runProgram(dir_, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.stdoutText.find("--headless"), std::string::npos);
    const RunResult version = runProgram(dir_, "--version");
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // output begins with the program's name.
    EXPECT_EQ(version.stdoutText.rfind("uranus-finder ", 0), 0u);
}

// The long options named in a text (roff escapes "\\-" read as "-").
std::set<std::string> longOptions(std::string text) {
    // Only the backslash is erased, so the search goes on at the hyphen that moved into its place.
    // "\-\-help" becomes "-\-help" and then "--help".
    for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) {
        text.erase(at, 1);
    }
    std::set<std::string> options;
    // A name must end in a letter, so a hyphen or punctuation after it is left out, while inner
    // hyphens stay: "--south-up" is found whole. The regex needs a name of its own because the
    // iterators keep pointing to it.
    const std::regex option("--[a-z][a-z-]*[a-z]");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
    }
    return options;
}

TEST_F(HeadlessRun, HelpAndManPageNameTheSameOptions) {
    const RunResult help = runProgram(dir_, "--help");
    // The page is read as its template in the source tree, reached from the test data folder, so
    // no installed copy is needed.
    const std::string manPage =
        readFile(fs::path(URANUS_TEST_DATA_DIR) / ".." / ".." / "packaging" / "uranus-finder.1.in");
    ASSERT_FALSE(manPage.empty());
    // The man page documents the chart's options and those of the ephemeris, tonight, identify
    // and chart commands, and no others.
    std::set<std::string> inHelp = longOptions(help.stdoutText);
    for (const char* command :
         {"ephemeris --help", "tonight --help", "identify --help", "chart --help"}) {
        const RunResult own = runProgram(dir_, command);
        EXPECT_EQ(own.status, 0) << command;
        const std::set<std::string> options = longOptions(own.stdoutText);
        // A command whose help came out nearly empty would add nothing to the union, and the
        // comparison below might not show which command was at fault.
        EXPECT_GT(options.size(), 3u) << command;
        inHelp.insert(options.begin(), options.end());
    }
    // Equality works in both directions: an option that only the help names fails, and so does one
    // that only the page names.
    EXPECT_EQ(inHelp, longOptions(manPage));

    // Each synopsis line (the blocks between .br) names exactly its command's options: those of
    // `ephemeris --help`, `tonight --help`, `identify --help` and `chart --help` on their lines,
    // the chart program's on the others.
    const std::size_t from = manPage.find(".SH SYNOPSIS");
    const std::size_t to = manPage.find(".SH DESCRIPTION");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    std::map<std::string, std::set<std::string>> synopsis;  // by command, "" for the chart
    const std::string text = manPage.substr(from, to - from);
    for (std::size_t start = 0; start < text.size();) {
        // The last block has no .br after it and runs to the end of the section.
        std::size_t end = text.find("\n.br\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string block = text.substr(start, end - start);
        std::string command;
        for (const char* name : {"ephemeris", "tonight", "identify", "chart"}) {
            // The name must be followed by a line end, so only a bold line made of exactly the
            // program and the command counts. A block that matches none keeps the empty name and
            // goes to the chart program.
            if (block.find(std::string(".B uranus-finder ") + name + "\n") != std::string::npos)
                command = name;
        }
        const std::set<std::string> options = longOptions(block);
        // Inserting instead of assigning lets several synopsis lines of one command add up to a
        // single set.
        synopsis[command].insert(options.begin(), options.end());
        // Only the line end is skipped, so the next block starts with its own ".br", which names
        // no option. After the last block start is text.size() + 1, which ends the loop.
        start = end + 1;
    }
    for (const char* command : {"", "ephemeris", "tonight", "identify", "chart"}) {
        const RunResult own =
            runProgram(dir_, std::string(command) + (*command ? " " : "") + "--help");
        std::set<std::string> options = longOptions(own.stdoutText);
        // The synopsis lines of the commands leave out --help, though their help texts name it.
        // For the chart program, whose name here is empty, it stays in the comparison.
        if (*command)
            options.erase("--help");
        EXPECT_EQ(synopsis[command], options) << "the synopsis of '" << command << "'";
    }
}

TEST_F(HeadlessRun, NoDisplayPointsAtTheHeadlessRun) {
    // With the X driver asked for by name, and with SDL left to choose: without a display it
    // would fall back to a driver that shows nothing, and the program would wait there for keys
    // (the timeout turns such a wait into a failure, status 124).
    for (const char* driver : {"SDL_VIDEODRIVER=x11", ""}) {
        // env first removes the variables and then applies the assignment that follows, so a
        // driver set in the tester's own environment has no influence. With the empty entry
        // SDL_VIDEODRIVER stays unset.
        const std::string command = std::string("cd '") + dir_.string() +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                    driver + " timeout 20 '" + URANUS_PROGRAM +
                                    "' >out.txt 2>err.txt </dev/null";
        // std::system returns a wait status and not the exit code itself, so WEXITSTATUS has to
        // extract it.
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(raw), 1) << driver;
        const std::string err = readFile(dir_ / "err.txt");
        // The message must name both ways to work without a display: the headless run and the
        // ephemeris command.
        EXPECT_NE(err.find("--headless"), std::string::npos) << driver << err;
        EXPECT_NE(err.find("ephemeris"), std::string::npos) << driver << err;
    }
}

}  // namespace

namespace {

TEST_F(HeadlessRun, StarsOnTheChartAndInTheState) {
    // Both stars stand at the same place and differ only in magnitude, so position cannot explain
    // why one of them is missing.
    std::ofstream(dir_ / "mine.csv") << "RA,DEC,Gmag\n"
                                        "56.9737,19.7568,15.5\n"
                                        "56.9737,19.7568,17.5\n";
    // The state and text of the first pass, then of the pass after a zoom out redrew the chart.
    writeScript("state chart.json\ntext chart.txt\nkey M\nidle 1\ntext zoomed.txt\n");
    const RunResult run =
        runProgram(dir_, "--headless script.txt --start 2460999.5 --stars mine.csv");
    EXPECT_EQ(run.status, 0) << run.stderrText;
    const nlohmann::json state = nlohmann::json::parse(readFile(dir_ / "chart.json"));
    EXPECT_EQ(state["precise"], true);     // stars imply the precise chart
    ASSERT_EQ(state["stars"].size(), 1u);  // the star fainter than 17 is not drawn
    const nlohmann::json& star = state["stars"][0];
    EXPECT_EQ(star["mag"], 15.5);
    EXPECT_NEAR(star["ra"].get<double>(), 56.9737, 1e-9);
    EXPECT_NEAR(star["dec"].get<double>(), 19.7568, 1e-9);
    EXPECT_GT(star["x"].get<int>(), 191);
    EXPECT_LT(star["y"].get<int>(), 400);
    const std::string text = readFile(dir_ / "chart.txt");
    EXPECT_NE(text.find("Stars shown: 1 "), std::string::npos) << text;
    EXPECT_NE(text.find("to mag 15.5, your file"), std::string::npos) << text;
    // The count has to survive the redraw after M, which shows that the stars are drawn again and
    // not just on the first pass.
    const std::string zoomed = readFile(dir_ / "zoomed.txt");
    EXPECT_NE(zoomed.find("Stars shown: 1 "), std::string::npos) << zoomed;
    // Without --stars the state has no stars array.
    const RunResult plain = runProgram(dir_, "--headless script.txt --start 2460999.5");
    EXPECT_EQ(plain.status, 0);
    // The same script has rewritten chart.json, so this is the state of the run without stars.
    EXPECT_FALSE(nlohmann::json::parse(readFile(dir_ / "chart.json")).contains("stars"));
}

TEST_F(HeadlessRun, ABadStarFileIsOneLineWithItsLineNumber) {
    std::ofstream(dir_ / "bad.csv") << "ra,dec,mag\n1,2,3\n1,north,3\n";
    writeScript("state chart.json\n");
    const RunResult run = runProgram(dir_, "--headless script.txt --stars bad.csv");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.stderrText,
              "uranus-finder: bad.csv line 3: dec \"north\" is not a number (see uranus-finder "
              "--help)\n");
    // The star file is read before the script's events are carried out, so a bad one leaves no
    // output behind.
    EXPECT_FALSE(fs::exists(dir_ / "chart.json"));
    const RunResult missing = runProgram(dir_, "--headless script.txt --stars none.csv");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.stderrText,
              "uranus-finder: cannot read star file \"none.csv\" (see uranus-finder --help)\n");
    const RunResult badLimit = runProgram(dir_, "--headless script.txt --stars --star-limit x");
    EXPECT_EQ(badLimit.status, 2);
}

TEST_F(HeadlessRun, StarsFromTheSettingsFile) {
    // The file names its star catalogue from its own folder; the command line's limit wins.
    fs::create_directories(dir_ / "config" / "uranus-finder");
    std::ofstream(dir_ / "config" / "uranus-finder" / "config.toml") << "stars = \"mine.csv\"\n"
                                                                        "star_limit = 12\n";
    // The magnitudes lie on either side of the file's limit: 12 admits 11.5 and not 13.5, while 14
    // admits both. The folder the program runs in has no mine.csv, so a star can appear only if
    // the name is resolved from the folder of the settings file.
    std::ofstream(dir_ / "config" / "uranus-finder" / "mine.csv") << "ra,dec,mag\n"
                                                                     "56.9737,19.7568,11.5\n"
                                                                     "56.9737,19.7568,13.5\n";
    writeScript("state chart.json\n");
    const std::string home = "XDG_CONFIG_HOME='" + (dir_ / "config").string() + "'";
    const RunResult run = runProgram(dir_, "--headless script.txt --start 2460999.5", home);
    EXPECT_EQ(run.status, 0) << run.stderrText;
    nlohmann::json state = nlohmann::json::parse(readFile(dir_ / "chart.json"));
    // Stars named in the settings bring in the precise chart just as --stars does.
    EXPECT_EQ(state["precise"], true);
    ASSERT_EQ(state["stars"].size(), 1u);
    EXPECT_EQ(state["stars"][0]["mag"], 11.5);
    const RunResult fainter =
        runProgram(dir_, "--headless script.txt --start 2460999.5 --star-limit 14", home);
    EXPECT_EQ(fainter.status, 0) << fainter.stderrText;
    state = nlohmann::json::parse(readFile(dir_ / "chart.json"));
    // Two stars show that 14 from the command line has replaced the 12 of the file, while the
    // catalogue still comes from the file.
    EXPECT_EQ(state["stars"].size(), 2u);
    // Without the key the limit alone shows no stars.
    const RunResult limitAlone =
        runProgram(dir_, "--headless script.txt --start 2460999.5 --star-limit 14");
    EXPECT_EQ(limitAlone.status, 0);
    EXPECT_FALSE(nlohmann::json::parse(readFile(dir_ / "chart.json")).contains("stars"));
}

}  // namespace
