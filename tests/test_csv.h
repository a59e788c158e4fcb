#pragma once
// The data lines of a CSV file of tests/data: without blank lines, comment lines (#) and the
// header line.
#include <fstream>
#include <string>
#include <vector>

namespace uf::test {

inline std::vector<std::string> csvDataLines(const std::string& name) {
    std::ifstream in(std::string(URANUS_TEST_DATA_DIR) + "/" + name);
    std::vector<std::string> lines;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (header) {
            header = false;
            continue;
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace uf::test
