/*
 * Refuses the chart command in the web page, naming the page's own keys instead.
 */
#include "app/print_commands.h"

#include <cstdio>
#include <string>

namespace uf {

bool runPrintCommand(int argc, char** argv, int& status) {
    // argc is tested first: without arguments argv[1] is null, which std::string cannot take.
    if (argc > 1 && std::string(argv[1]) == "chart") {
        std::fprintf(stderr,
                     "uranus-finder: chart is not available in the web page: it writes files; "
                     "the page has its Save chart and Print keys\n");
        status = 2;
        return true;
    }
    return false;
}

}  // namespace uf
