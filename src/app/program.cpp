#include "app/program.h"

#include <cstdio>
#include <string>

namespace uf {

int runProgram(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--version") {
        std::printf("uranus-finder 0.1.0\n");
        return 0;
    }
    std::printf("uranus-finder: a finder chart for the five major satellites of Uranus\n");
    return 0;
}

}  // namespace uf
