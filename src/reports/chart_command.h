#pragma once
// `uranus-finder chart ...`: finder charts to print or share, a page per instant, written as PDF,
// SVG or PNG by the writer the program hands in (the page build has none).
#include <functional>
#include <string>
#include <vector>

#include "print/page_items.h"

namespace uf {

// What writes the pages: the check of an output name before anything is computed ("" when it
// will do, otherwise why not: the end of a sentence that starts with the name) and the writer
// (false with "cannot write ..." in error when a file could not be written whole).
struct ChartPageWriter {
    std::function<std::string(const std::string& path)> outputProblem;
    std::function<bool(const std::string& path, const std::vector<PageSheet>& pages,
                       std::string& error)>
        write;
};

// args are the words after "chart". Writes the pages to --out and, with --json, each page's
// geometry to standard output (a line of JSON a page). A bad option, value or output name prints
// one line naming the problem with the --help hint on standard error and returns 2; a file or
// standard output that cannot be written returns 1; otherwise 0.
int runChartCommand(const std::vector<std::string>& args, const ChartPageWriter& writer);

}  // namespace uf
