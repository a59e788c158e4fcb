#pragma once
// Standard output that may be lost: a full disc, a closed descriptor, a reader that went away.
// Every write is checked, and the first failure ends the command with status 1, as the standard
// Unix tools do.
#include <string_view>

namespace uf {

// True when everything written to std::cout so far has been taken by it. Otherwise writes
// "PROGRAM: cannot write to standard output: REASON" on standard error and returns false.
bool standardOutputIntact(std::string_view program);

// Flushes std::cout and the C standard output, then checks as standardOutputIntact does.
bool flushStandardOutput(std::string_view program);

}  // namespace uf
