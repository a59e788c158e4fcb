#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace uf {
namespace {

std::string sizeText(std::size_t bytes) {
    constexpr std::size_t megabyte = 1024 * 1024;
    if (bytes >= megabyte && bytes % megabyte == 0)
        return std::to_string(bytes / megabyte) + " MB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

InputFileRead readInputFile(const std::string& path, std::size_t limit, std::string& text,
                            std::string& reason) {
    text.clear();
    // Opened without waiting, so that a FIFO with no writer does not hold the program; it is
    // refused below as what is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return InputFileRead::absent;  // no such name, or a part of it that is no folder
        reason = errno == EISDIR ? "it is a folder" : std::strerror(errno);
        return InputFileRead::refused;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
        return InputFileRead::refused;
    }
    if (!S_ISREG(status.st_mode)) {
        reason = S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a regular file";
        ::close(fd);
        return InputFileRead::refused;
    }
    const std::string tooLarge = "it is larger than " + sizeText(limit);
    if (static_cast<std::uintmax_t>(status.st_size) > limit) {
        reason = tooLarge;
        ::close(fd);
        return InputFileRead::refused;
    }
    text.reserve(static_cast<std::size_t>(status.st_size));
    // Read to its end, which may come later than the size said if the file grows meanwhile.
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            reason = std::strerror(errno);
            break;
        }
        if (got == 0) {
            ::close(fd);
            return InputFileRead::read;
        }
        if (static_cast<std::size_t>(got) > limit - text.size()) {
            reason = tooLarge;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    text.clear();
    return InputFileRead::refused;
}

bool sameExistingFile(const std::string& first, const std::string& second) {
    struct stat one {
    }, other{};
    return ::stat(first.c_str(), &one) == 0 && ::stat(second.c_str(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace uf
