#pragma once
// Output files that are either whole or absent: the content is written to a new temporary file
// in the same folder, flushed to the disc and renamed over the file's name. A failed write
// (a full disc, a file size limit) leaves the name as it was, and no temporary file behind; so
// does a write ended by SIGTERM, SIGINT or SIGHUP, which then ends the program as the signal
// would have.
//
// A name that is a symbolic link keeps it: the file it leads to is the one replaced, from a
// temporary file beside it. The replaced file keeps its permission bits (a file of mode 600
// stays private) and, where the system allows, its owner and group. A file with other hard
// links is replaced under the name written alone: the other names keep the old content
// (otherHardLinks tells beforehand), since writing into the shared file itself could leave it
// cut short.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace uf {

// Writes the file at path by calling write with the open temporary file; write returns false
// (with a reason in its argument) when it failed. Returns false with "cannot write PATH: REASON"
// in error when the file could not be written whole. A path whose file exists but is not a
// regular file (a folder, a device, a FIFO) is refused.
bool writeFileAtomically(const std::string& path,
                         const std::function<bool(std::FILE*, std::string&)>& write,
                         std::string& error);

// Writes content as the whole file at path, as writeFileAtomically does.
bool writeTextFileAtomically(const std::string& path, std::string_view content, std::string& error);

// The number of other names (hard links) of the regular file at path, its symbolic links
// followed: 0 for a file with one name, and when there is no such file.
std::uintmax_t otherHardLinks(const std::string& path);

}  // namespace uf
