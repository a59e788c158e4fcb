// The entry point of the web page: the program's command line comes from the page's URL, and its
// end, with the exit status, is told to the page, which shows it (the page stays open).
#include <emscripten.h>

#include <cstdio>
#include <exception>

#include "app/program.h"

EM_JS(void, uf_web_ended, (int status), { Module.ufEnded(status); });

namespace {

// Returns the status of the run.
int runPage(int argc, char** argv) {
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
