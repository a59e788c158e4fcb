#pragma once
// Output files that are either whole or absent: the content is written to a new temporary file
// in the same folder, flushed to the disc and renamed over the file's name. A failed write
// (a full disc, a file size limit) leaves the name as it was, and no temporary file behind.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace uf {

// Writes the file at path by calling write with the open temporary file; write returns false
// (with a reason in its argument) when it failed. Returns false with "cannot write PATH: REASON"
// in error when the file could not be written whole.
bool writeFileAtomically(const std::string& path,
                         const std::function<bool(std::FILE*, std::string&)>& write,
                         std::string& error);

// Writes content as the whole file at path, as writeFileAtomically does.
bool writeTextFileAtomically(const std::string& path, std::string_view content, std::string& error);

}  // namespace uf
