/*
 * Passes the command line to runProgram, whose result becomes the exit status.
 */
#include "app/program.h"

int main(int argc, char** argv) {
    return uf::runProgram(argc, argv);
}
