#include <string>
#include <vector>

#include "app/program.h"
#include "identify_command/identify_command.h"

int main(int argc, char** argv) {
    // identify reads photographs (cfitsio, wcslib, SEP, libtiff, libjpeg): the program's alone,
    // not the web page's, which has its own main.
    if (argc > 1 && std::string(argv[1]) == "identify")
        return uf::runIdentifyCommand(std::vector<std::string>(argv + 2, argv + argc));
    return uf::runProgram(argc, argv);
}
