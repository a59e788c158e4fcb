#pragma once
// `uranus-finder ephemeris ...`: a table of the satellites' offsets for a series of instants.
#include <string>
#include <vector>

namespace uf {

// args are the words after "ephemeris". Writes the table (or CSV) to standard output; a bad
// option or value prints one line naming the problem and the --help hint on standard error and
// returns 2. Returns 0 on success, 1 when the output cannot be written.
int runEphemerisCommand(const std::vector<std::string>& args);

}  // namespace uf
