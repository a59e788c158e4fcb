#pragma once
// `uranus-finder identify IMAGE ...`: which source in a photograph of Uranus is which satellite,
// and how far each is from its predicted place.
#include <string>
#include <vector>

namespace uf {

// args are the words after "identify". Writes the table (or CSV, or JSON) to standard output.
// Returns 0 when the satellites were identified, 1 when the program refuses to name them (the
// reason on standard error, and in the JSON) or an output cannot be written, 2 for a bad option
// or a file that cannot be read (one line on standard error each).
int runIdentifyCommand(const std::vector<std::string>& args);

}  // namespace uf
