/*
 * Refuses the identify command in the web page with one line on standard error.
 */
#include "app/photo_commands.h"

#include <cstdio>
#include <string>

namespace uf {

bool runPhotoCommand(int argc, char** argv, int& status) {
    if (argc > 1 && std::string(argv[1]) == "identify") {
        std::fprintf(stderr,
                     "uranus-finder: identify is not available in the web page: it reads "
                     "photographs with libraries the page has not; the program has it\n");
        status = 2;
        return true;
    }
    // status is left untouched here, so it has meaning only after true.
    return false;
}

}  // namespace uf
