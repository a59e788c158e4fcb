#pragma once
// A lock held across a read-modify-write of a file, so that two programs that change the same
// file at once do so one after the other and neither loses the other's change: an exclusive
// flock on a lock file beside it (".NAME.lock"), which stays in the folder for the next writer.
#include <string>

namespace uf {

class FileLock {
  public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Waits for and takes the lock of the file at path (its folder must exist). Returns false
    // with "cannot lock PATH: REASON" in error when the lock file cannot be made or locked.
    bool lock(const std::string& path, std::string& error);
    // Gives the lock back (also done when the lock ends).
    void unlock();

  private:
    int fd_ = -1;
};

// The lock file's name for path: ".NAME.lock" in the same folder.
std::string lockFileName(const std::string& path);

}  // namespace uf
