// What a headless run writes when things go wrong: files are whole or absent, events the
// program never reached are reported, and a script that is no script is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/program_run.h"

namespace uf {
namespace {

namespace fs = std::filesystem;

struct HeadlessOutputs : ::testing::Test {
    fs::path dir;
    void SetUp() override { dir = program_run::freshTestFolder("uranus-outputs-"); }
    void TearDown() override { fs::remove_all(dir); }
    void writeScript(const std::string& text) { std::ofstream(dir / "script.txt") << text; }
    // The names of the files in dir.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(HeadlessOutputs, EventsLeftWhenTheProgramEndsAreAnError) {
    writeScript("key Q\nstate q.json\nshot q.png\n");
    const program_run::RunResult run = program_run::runProgram(dir, "--headless script.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.stderrText,
              "uranus-finder: script.txt line 2: the program ended before this event (events "
              "left unused: 2)\n");
    EXPECT_FALSE(fs::exists(dir / "q.json"));
    // Part of a typed line counts too; a script used up to its end is no error.
    writeScript("type Q1\n");
    EXPECT_EQ(program_run::runProgram(dir, "--headless script.txt").status, 1);
    writeScript("key Q\n");
    EXPECT_EQ(program_run::runProgram(dir, "--headless script.txt").status, 0);
}

TEST_F(HeadlessOutputs, AFailedWriteLeavesTheFileAsItWas) {
    // A file size limit of 1024 bytes (SIGXFSZ ignored, so that the write fails instead): the
    // PNG, the screen text and the state are all larger.
    for (const char* event : {"shot out.png", "text out.txt", "state out.json"}) {
        std::ofstream(dir / "out.png") << "old";
        std::ofstream(dir / "out.txt") << "old";
        std::ofstream(dir / "out.json") << "old";
        writeScript(std::string("key D\ntype 12,22,2026\ntype 21\ntype 1\nkey N\n") + event + "\n");
        const program_run::RunResult run = program_run::runProgramWith(
            dir, "--headless script.txt", "", "", "trap '' XFSZ; ulimit -f 2;");
        EXPECT_EQ(run.status, 1) << event;
        EXPECT_NE(run.stderrText.find("cannot write " + (dir / "out.").string()), std::string::npos)
            << run.stderrText;
        for (const char* name : {"out.png", "out.txt", "out.json"})
            EXPECT_EQ(program_run::readFile(dir / name), "old") << event << " " << name;
        const std::vector<std::string> expected = {"out.json",   "out.png",    "out.txt",
                                                   "script.txt", "stderr.txt", "stdout.txt"};
        EXPECT_EQ(files(), expected) << event;
    }
}

TEST_F(HeadlessOutputs, AScriptWithoutLineEndsIsRefused) {
    const program_run::RunResult run = program_run::runProgram(dir, "--headless /dev/zero");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.stderrText,
              "uranus-finder: /dev/zero line 1: longer than 4096 bytes (see uranus-finder "
              "--help)\n");
    EXPECT_EQ(program_run::runProgram(dir, "--headless /tmp").status, 2);
}

}  // namespace
}  // namespace uf
