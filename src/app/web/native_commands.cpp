/*
 * Claims `identify` and `chart` only to refuse them, each with its reason on stderr and exit
 * status 2.
 */
#include "app/native_commands.h"

#include <cstdio>
#include <string>

namespace uf {

bool runNativeCommand(int argc, char** argv, int& status) {
    if (argc > 1 && std::string(argv[1]) == "identify") {
        std::fprintf(stderr,
                     "uranus-finder: identify is not available in the web page: it reads "
                     "photographs with libraries the page has not; the program has it\n");
        status = 2;
        // True although nothing ran: the command counts as handled, with its result in status.
        return true;
    }
    if (argc > 1 && std::string(argv[1]) == "chart") {
        std::fprintf(stderr,
                     "uranus-finder: chart is not available in the web page: it writes files; "
                     "the page has its Save chart and Print keys\n");
        status = 2;
        return true;
    }
    // Other arguments print nothing and leave status as it was.
    return false;
}

}  // namespace uf
