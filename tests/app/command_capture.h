#pragma once
// Running a command (ephemeris, tonight) in the test's own process and keeping what it wrote.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace uf {

// One run of a command, with its exit status and what it wrote.
struct CommandRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the command (a call that returns its exit status) with standard output and standard error
// caught.
inline CommandRun captureCommand(const std::function<int()>& command) {
    std::ostringstream out;
    std::ostringstream err;
    std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
    CommandRun result;
    result.status = command();
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// The parts of a text between separators.
inline std::vector<std::string> splitText(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// Checks, for each list of words, that the command fails on them as a usage error: status 2,
// nothing on standard output, one line on standard error that starts with `prefix` and points at
// --help.
inline void expectUsageErrors(const std::function<CommandRun(const std::vector<std::string>&)>& run,
                              const std::vector<std::vector<std::string>>& cases,
                              const std::string& prefix) {
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args)
            joined += a + " ";
        const CommandRun r = run(args);
        EXPECT_EQ(r.status, 2) << joined;
        EXPECT_EQ(r.out, "") << joined;
        ASSERT_FALSE(r.err.empty()) << joined;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << joined << ": " << r.err;
        EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    }
}

}  // namespace uf
