#pragma once
// Printed pages written with cairo: PDF (every page in one file), SVG and PNG (a file a page,
// numbered when there are several), each file whole or absent (platform/atomic_file.h). The
// only place that knows cairo.
#include <optional>
#include <string>
#include <vector>

#include "print/page_items.h"

namespace uf {

enum class PageFormat { pdf, svg, png };

// The resolution of a PNG page, dots per inch.
inline constexpr double pngDotsPerInch = 150;

// Given an output name; returns its format by its ending (.pdf, .svg, .png, in any case), or
// nothing for another ending.
std::optional<PageFormat> pageFormatOf(const std::string& path);

// Given the output name and the number of pages; returns the names of the files written: the
// name itself for a PDF or a single page, otherwise NAME-01.png, NAME-02.png ... (as many digits
// as the count has).
std::vector<std::string> pageFileNames(const std::string& path, std::size_t pages);

// Given an output name; returns "" when pages can be written there, otherwise why not (the end
// of a sentence that starts with the name): an unknown ending, an existing folder or other
// file that is not a regular file, a folder that does not exist or cannot be written into.
std::string pageOutputProblem(const std::string& path);

// Writes the pages to path in the format of its ending. Returns false with "cannot write PATH:
// REASON" in error when a file could not be written whole (the files before it are whole).
bool writePageFiles(const std::string& path, const std::vector<PageSheet>& pages,
                    std::string& error);

}  // namespace uf
