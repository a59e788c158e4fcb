#pragma once
// Runs of the program binary for the end-to-end tests: its exit status and what it wrote.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace program_run {

struct RunResult {
    int status = -1;
    std::string stdoutText;
    std::string stderrText;
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A new empty folder for the current test, named from `prefix`, the process and the test.
inline std::filesystem::path freshTestFolder(const std::string& prefix) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (prefix + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Runs `PREFIX env ENVIRONMENT PROGRAM ARGUMENTS 2>ERR </dev/null OUTPUT` in dir with the
// shell: standard error goes to a file of dir, and so does standard output unless `output`
// sends it elsewhere (">/dev/full", ">&-", "| head -1"); `prefix` is shell text put before the
// program (a trap, a ulimit); the environment variables of `environment` ("NAME=value ...",
// shell words) are added to the test's own.
inline RunResult runProgramWith(const std::filesystem::path& dir, const std::string& arguments,
                                const std::string& environment, const std::string& output,
                                const std::string& prefix) {
    const std::filesystem::path out = dir / "stdout.txt";
    const std::filesystem::path err = dir / "stderr.txt";
    std::filesystem::remove(out);
    const std::string command = "cd '" + dir.string() + "' && " + prefix + " env " + environment +
                                " '" + URANUS_PROGRAM + "' " + arguments + " 2>'" + err.string() +
                                "' </dev/null " +
                                (output.empty() ? ">'" + out.string() + "'" : output);
    const int raw = std::system(command.c_str());
    RunResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.stdoutText = readFile(out);
    result.stderrText = readFile(err);
    return result;
}

// Runs the program with the arguments in the directory dir, with the environment variables of
// `environment` ("NAME=value ...", shell words) added to the test's own. The tests' settings
// folder is empty (tests/settings_home.cpp) unless XDG_CONFIG_HOME is given here.
inline RunResult runProgram(const std::filesystem::path& dir, const std::string& arguments,
                            const std::string& environment = "") {
    return runProgramWith(dir, arguments, environment, "", "");
}

// The environment of a program run that draws text with cairo: LeakSanitizer (in the sanitizer
// build) told of the font cache that fontconfig keeps until the process ends.
inline std::string cairoEnvironment() {
    return std::string("LSAN_OPTIONS=print_suppressions=0:suppressions=") + URANUS_TEST_DATA_DIR +
           "/../platform/cairo_lsan.supp";
}

}  // namespace program_run
