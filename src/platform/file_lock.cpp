/*
 * Serialises writers of one file by an exclusive flock on a hidden file beside it, held through
 * fd_, which is -1 when nothing is locked.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace uf {

std::string lockFileName(const std::string& path) {
    const std::filesystem::path file(path);
    std::string name = file.filename().string();
    name.insert(0, 1, '.');
    name += ".lock";
    return (file.parent_path() / name).string();
}

FileLock::~FileLock() {
    unlock();
}

bool FileLock::lock(const std::string& path, std::string& error) {
    // Gives back a lock already held, as a second descriptor would wait on the first for ever.
    unlock();
    const std::string name = lockFileName(path);
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    int result = -1;
    if (fd_ >= 0)
        do
            result = ::flock(fd_, LOCK_EX);
        while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Built before unlock, whose close could change errno.
        error = "cannot lock " + path + ": " + std::strerror(errno);
        unlock();
        return false;
    }
    return true;
}

void FileLock::unlock() {
    if (fd_ >= 0)
        ::close(fd_);  // the lock goes with the last descriptor of the open file
    fd_ = -1;
}

}  // namespace uf
