#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace uf {
namespace {

// Opens a new file beside path, named ".NAME.tmp-PID-N", with the permissions a new file gets
// (0666 less the umask). Returns its descriptor, or -1 with errno set.
int openTemporaryBeside(const std::string& path, std::string& temporary) {
    const std::filesystem::path target(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = target.filename().string();
        name.insert(0, 1, '.');
        name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        temporary = (target.parent_path() / name).string();
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

bool writeFileAtomically(const std::string& path,
                         const std::function<bool(std::FILE*, std::string&)>& write,
                         std::string& error) {
    std::string temporary;
    const int fd = openTemporaryBeside(path, temporary);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    std::string reason;
    bool written = write(file, reason);
    // The data reaches the disc before the name does, so that the name never shows a file cut
    // short, not even after a crash.
    if (written && (std::fflush(file) != 0 || ::fsync(fd) != 0)) {
        written = false;
        reason = std::strerror(errno);
    }
    if (std::fclose(file) != 0 && written) {
        written = false;
        reason = std::strerror(errno);
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        reason = std::strerror(errno);
    }
    if (!written) {
        ::unlink(temporary.c_str());
        error = "cannot write " + path + ": " + (reason.empty() ? "write failed" : reason);
    }
    return written;
}

bool writeTextFileAtomically(const std::string& path, std::string_view content,
                             std::string& error) {
    return writeFileAtomically(
        path,
        [content](std::FILE* file, std::string& reason) {
            if (std::fwrite(content.data(), 1, content.size(), file) != content.size()) {
                reason = std::strerror(errno);
                return false;
            }
            return true;
        },
        error);
}

}  // namespace uf
