#pragma once
// `uranus-finder tonight ...`: when Uranus is high in a dark sky from a site, and when in that
// window each satellite is farthest from the planet.
#include <ctime>
#include <string>
#include <vector>

namespace uf {

// args are the words after "tonight"; `now` is the system clock, for the default night. Writes
// the report (or CSV) to standard output and returns 0; a bad option or value prints one line
// naming the problem and the --help hint on standard error and returns 2.
int runTonightCommand(const std::vector<std::string>& args, std::time_t now);

}  // namespace uf
