#pragma once
// Files the program is given to read (the settings file, star catalogues): regular files only,
// read whole up to a stated size, so that a device (/dev/zero), a FIFO or a folder given by
// mistake is refused at once instead of growing memory without end or waiting forever.
#include <cstddef>
#include <string>

namespace uf {

enum class InputFileRead {
    read,     // the whole file is in `text`
    absent,   // no file has that name (a dangling link, a part of the path that is no folder)
    refused,  // the file is not a regular file, is larger than the limit or cannot be read
};

// Reads the regular file at path (symbolic links followed) into text when it holds at most
// limit bytes. On `refused`, reason says why, in a few words: "it is a folder", "it is not a
// regular file", "it is larger than 4 MB" (the limit in whole MB, or bytes below one MB), or
// the system's reason.
InputFileRead readInputFile(const std::string& path, std::size_t limit, std::string& text,
                            std::string& reason);

// Whether two paths name one existing file: the same device and inode, symbolic links followed
// (a hard link, a link or another spelling of the name all count).
bool sameExistingFile(const std::string& first, const std::string& second);

}  // namespace uf
