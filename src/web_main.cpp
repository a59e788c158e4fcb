// The entry point of the web page: the program's command line comes from the page's URL, and its
// end, with the exit status, is told to the page, which shows it (the page stays open). The page
// has no VSOP87 (libnova) and no ERFA, so the options of the precise sky are refused here.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <string>

#include "app/program.h"

EM_JS(void, uf_web_ended, (int status), { Module.ufEnded(status); });

namespace {

// The options that need libnova or ERFA (the zenith's turn needs the planet's place of date).
constexpr const char* skyOptions[] = {"--precise", "--stars", "--star-limit", "--zenith-up"};

// Returns the status of the run: 2 for an option the page cannot carry out.
int runPage(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        for (const char* option : skyOptions) {
            const std::string given = argv[i];
            if (given == option || given.rfind(std::string(option) + "=", 0) == 0) {
                std::fprintf(stderr,
                             "uranus-finder: %s is not available in the web page: it has no "
                             "VSOP87 (libnova) and no ERFA; the program has it\n",
                             option);
                return 2;
            }
        }
    }
    try {
        return uf::runProgram(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "uranus-finder: %s\n", error.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int status = runPage(argc, argv);
    uf_web_ended(status);
    return status;
}
