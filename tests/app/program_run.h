#pragma once
// Runs the program binary through the shell and collects its status and output, for tests of
// the command line, the exit status and the files a run writes.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace uf::testing {

struct ProgramRun {
    int status = -1;  // exit status; -1 when the program did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `PREFIX PROGRAM ARGUMENTS 2>ERR </dev/null >OUT` in dir with the shell, standard output
// and standard error going to files of dir; `output`, when given, replaces `>OUT` (another file,
// a closed descriptor, a pipe); `prefix` is shell text put before the program (a trap, a ulimit).
inline ProgramRun runInShell(const std::filesystem::path& dir, const std::string& arguments,
                             const std::string& output = "", const std::string& prefix = "") {
    const std::filesystem::path out = dir / "stdout.txt";
    const std::filesystem::path err = dir / "stderr.txt";
    std::filesystem::remove(out);
    const std::string command = "cd '" + dir.string() + "' && " + prefix + " '" + URANUS_PROGRAM +
                                "' " + arguments + " 2>'" + err.string() + "' </dev/null " +
                                (output.empty() ? ">'" + out.string() + "'" : output);
    const int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = fileText(out);
    run.err = fileText(err);
    return run;
}

}  // namespace uf::testing
