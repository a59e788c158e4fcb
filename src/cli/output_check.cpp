/*
 * Reports lost output through the state of std::cout, into which the flush also folds failures of
 * C stdio.
 */
#include "cli/output_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace uf {

bool standardOutputIntact(std::string_view program) {
    if (std::cout.good())
        return true;
    // errno still holds the reason the failed write gave.
    const int reason = errno;
    std::string message = std::string(program) + ": cannot write to standard output";
    if (reason != 0)
        message += std::string(": ") + std::strerror(reason);
    std::cerr << message << "\n";
    return false;
}

bool flushStandardOutput(std::string_view program) {
    std::cout.flush();
    // A failure seen only by C stdio sets badbit, so the shared check reports it and later checks
    // fail too.
    if (std::cout.good() && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0))
        std::cout.setstate(std::ios::badbit);
    return standardOutputIntact(program);
}

}  // namespace uf
