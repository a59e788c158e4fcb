#pragma once
// How a fuzzer reports a broken promise: one line naming it, then abort, which libFuzzer
// records as a finding with the input that caused it.
#include <cstdio>
#include <cstdlib>

namespace uf::fuzz {

[[noreturn]] inline void failure(const char* fuzzer, const char* what) {
    std::fprintf(stderr, "%s: %s\n", fuzzer, what);
    std::abort();
}

}  // namespace uf::fuzz
