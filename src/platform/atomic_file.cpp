#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace uf {
namespace {

namespace fs = std::filesystem;

// The name a write of path replaces: path with its symbolic links followed (a link's relative
// target taken from the link's folder), up to the first name that is no link, whether or not a
// file has that name. Returns false with errno set for a chain of more than 40 links or a name
// that cannot be looked at.
bool finalName(const std::string& path, std::string& target) {
    target = path;
    for (int hop = 0; hop <= 40; ++hop) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(status.st_mode))
            return true;
        std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1,
                         '\0');
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length < 0)
            return false;
        if (static_cast<std::size_t>(length) >= link.size()) {
            errno = ENAMETOOLONG;  // the link changed while it was read
            return false;
        }
        link.resize(static_cast<std::size_t>(length));
        const fs::path next(link);
        target = next.is_absolute() ? link : (fs::path(target).parent_path() / next).string();
    }
    errno = ELOOP;
    return false;
}

// Opens a new file beside path, named ".NAME.tmp-PID-N", readable and writable by its owner
// alone. Returns its descriptor, or -1 with errno set.
int openTemporaryBeside(const std::string& path, std::string& temporary) {
    const fs::path target(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = target.filename().string();
        name.insert(0, 1, '.');
        name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        temporary = (target.parent_path() / name).string();
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The permission bits of a new file: 0666 less the umask. The umask can only be read by
// setting it, so it is set back at once.
mode_t newFileMode() {
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return 0666 & ~mask;
}

// The temporary file's name while a write is under way, for the signal handler to remove.
char pendingTemporary[4096];
volatile std::sig_atomic_t temporaryPending = 0;

constexpr int endingSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void removeTemporaryAndEnd(int signal) {
    if (temporaryPending != 0)
        ::unlink(pendingTemporary);
    temporaryPending = 0;
    // The signal's own ending, with its default action, once the handler returns.
    struct sigaction fatal {};
    fatal.sa_handler = SIG_DFL;
    sigemptyset(&fatal.sa_mask);
    ::sigaction(signal, &fatal, nullptr);
    ::raise(signal);
}

// While it lives, a write's temporary file is removed when a signal that would end the program
// (SIGTERM, SIGINT, SIGHUP with their default action) arrives, and a file size limit makes the
// write fail with EFBIG instead of ending the program (SIGXFSZ ignored). Signals the program
// handles or ignores itself are left to it: they do not end the write.
class SignalGuard {
  public:
    explicit SignalGuard(const std::string& temporary) {
        armed_ = temporary.size() < sizeof pendingTemporary;
        if (armed_) {
            std::memcpy(pendingTemporary, temporary.c_str(), temporary.size() + 1);
            temporaryPending = 1;
        }
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &oldSizeLimit_);
        struct sigaction cleanup {};
        cleanup.sa_handler = removeTemporaryAndEnd;
        sigemptyset(&cleanup.sa_mask);
        for (int signal : endingSignals)
            sigaddset(&cleanup.sa_mask, signal);
        for (std::size_t i = 0; i < std::size(endingSignals); ++i) {
            struct sigaction current {};
            ::sigaction(endingSignals[i], nullptr, &current);
            replaced_[i] =
                armed_ && current.sa_handler == SIG_DFL && (current.sa_flags & SA_SIGINFO) == 0;
            if (replaced_[i])
                ::sigaction(endingSignals[i], &cleanup, &old_[i]);
        }
    }
    // Called once the temporary file has its final name or is removed.
    void temporaryGone() { temporaryPending = 0; }
    ~SignalGuard() {
        temporaryPending = 0;
        for (std::size_t i = 0; i < std::size(endingSignals); ++i)
            if (replaced_[i])
                ::sigaction(endingSignals[i], &old_[i], nullptr);
        ::sigaction(SIGXFSZ, &oldSizeLimit_, nullptr);
    }
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

  private:
    bool armed_ = false;
    struct sigaction oldSizeLimit_ {};
    bool replaced_[std::size(endingSignals)] = {};
    struct sigaction old_[std::size(endingSignals)] = {};
};

// While it lives, the signals that end a write (SIGTERM, SIGINT, SIGHUP) wait: one that arrives
// between the temporary file's creation and the arming of its SignalGuard is taken once the guard
// is there to remove the file.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        for (int signal : endingSignals)
            sigaddset(&ending, signal);
        held_ = ::pthread_sigmask(SIG_BLOCK, &ending, &old_) == 0;
    }
    ~SignalsHeld() { release(); }
    void release() {
        if (held_)
            ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
        held_ = false;
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    bool held_ = false;
    sigset_t old_{};
};

}  // namespace

bool writeFileAtomically(const std::string& path,
                         const std::function<bool(std::FILE*, std::string&)>& write,
                         std::string& error) {
    const auto fail = [&](const std::string& reason) {
        error = "cannot write " + path + ": " + reason;
        return false;
    };
    std::string target;
    if (!finalName(path, target))
        return fail(std::strerror(errno));
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode))
        return fail(S_ISDIR(old.st_mode) ? "it is a folder" : "it is not a regular file");

    std::string temporary;
    SignalsHeld held;
    const int fd = openTemporaryBeside(target, temporary);
    if (fd < 0)
        return fail(std::strerror(errno));
    SignalGuard guard(temporary);
    held.release();
    std::string reason;
    bool written = true;
    // The old file's owner and group where the system lets them be given (a group the user is
    // in; any owner for the superuser), then its permission bits, or a new file's.
    if (replacing && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    if (::fchmod(fd, replacing ? (old.st_mode & 07777) : newFileMode()) != 0) {
        written = false;
        reason = std::strerror(errno);
    }
    std::FILE* file = written ? ::fdopen(fd, "wb") : nullptr;
    if (written && file == nullptr) {
        written = false;
        reason = std::strerror(errno);
    }
    if (file == nullptr) {
        ::close(fd);
    } else {
        if (!write(file, reason))
            written = false;
        // The data reaches the disc before the name does, so that the name never shows a file
        // cut short, not even after a crash.
        if (written && (std::fflush(file) != 0 || ::fsync(fd) != 0)) {
            written = false;
            reason = std::strerror(errno);
        }
        if (std::fclose(file) != 0 && written) {
            written = false;
            reason = std::strerror(errno);
        }
    }
    if (written && std::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        reason = std::strerror(errno);
    }
    if (!written)
        ::unlink(temporary.c_str());
    guard.temporaryGone();
    if (!written)
        return fail(reason.empty() ? "write failed" : reason);
    // The new name on the disc too.
    const fs::path folder = fs::path(target).parent_path();
    const int folderFd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        (void)::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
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

std::uintmax_t otherHardLinks(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink < 1)
        return 0;
    return static_cast<std::uintmax_t>(status.st_nlink) - 1;
}

}  // namespace uf
