// The entry point of the web page: the program's command line comes from the page's URL, and its
// end, with the exit status, is told to the page, which shows it (the page stays open).
#include <emscripten.h>

#include "app/program.h"

EM_JS(void, uf_web_ended, (int status), { Module.ufEnded(status); });

int main(int argc, char** argv) {
    const int status = uf::runProgram(argc, argv);
    uf_web_ended(status);
    return status;
}
