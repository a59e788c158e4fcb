// Files written whole or not at all: through symbolic links, with their permissions, and with no
// temporary file left by a size limit or an ending signal.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace uf {
namespace {

namespace fs = std::filesystem;

// An absent or unreadable file gives an empty string and no error, so comparing with non-empty
// text also proves that the file exists.
std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sorted because a directory iterator gives its entries in no fixed order. Comparing the whole
// list finds a leftover file whatever its name, hidden ones included.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test works in a folder of its own, named by process id and test name, so that concurrent
// runs don't meet and a listing shows just what the test and its writes made.
struct AtomicFile : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("uranus-atomic-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a killed run with the same process id may have left; an absent folder is no
        // error here.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void put(const fs::path& path, const std::string& text) {
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // put returns.
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(AtomicFile, ASymbolicLinkStaysAndItsTargetIsReplaced) {
    // A relative link into a dotfiles folder, through a second link: both stay links.
    fs::create_directories(dir / "dotfiles");
    put(dir / "dotfiles" / "config.toml", "old");
    // A relative target is resolved from the link's own folder, not from the working directory.
    fs::create_symlink("dotfiles/config.toml", dir / "middle");
    fs::create_symlink("middle", dir / "config.toml");
    std::string error;
    ASSERT_TRUE(writeTextFileAtomically((dir / "config.toml").string(), "new", error)) << error;
    // is_symlink looks at the link without following it, so a write that renamed its new file over
    // the link would fail here.
    EXPECT_TRUE(fs::is_symlink(dir / "config.toml"));
    EXPECT_TRUE(fs::is_symlink(dir / "middle"));
    EXPECT_EQ(contentOf(dir / "dotfiles" / "config.toml"), "new");
    EXPECT_EQ(namesIn(dir / "dotfiles"), std::vector<std::string>{"config.toml"});
    // A link whose target does not exist yet: the target is made.
    fs::create_symlink(dir / "dotfiles" / "later.toml", dir / "later.toml");
    ASSERT_TRUE(writeTextFileAtomically((dir / "later.toml").string(), "made", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "later.toml"));
    EXPECT_EQ(contentOf(dir / "dotfiles" / "later.toml"), "made");
    // A loop of links is refused, and leaves the links.
    fs::create_symlink("loop-b", dir / "loop-a");
    // Making a link doesn't check its target, so loop-a could be made first; this one closes the
    // circle.
    fs::create_symlink("loop-a", dir / "loop-b");
    EXPECT_FALSE(writeTextFileAtomically((dir / "loop-a").string(), "x", error));
    EXPECT_NE(error.find("symbolic links"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a"));
}

TEST_F(AtomicFile, TheOldFilesModeIsKeptAndANewFileFollowsTheUmask) {
    const fs::path path = dir / "site.toml";
    put(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    std::string error;
    ASSERT_TRUE(writeTextFileAtomically(path.string(), "new", error)) << error;
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask drops the file type bits of st_mode and keeps the permissions with the set-id and
    // sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    // A second mode, since 0600 alone would also come from a temporary file made by mkstemp whose
    // mode was never set.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(writeTextFileAtomically(path.string(), "newer", error)) << error;
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    // The umask belongs to the whole process, so the old one is kept to be put back. With 022 a
    // new file gets 0666 & ~022 = 0644.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(writeTextFileAtomically((dir / "fresh.txt").string(), "x", error)) << error;
    ::umask(mask);
    ASSERT_EQ(::stat((dir / "fresh.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST_F(AtomicFile, AHardLinkIsToldAndTheWrittenNameAloneChanges) {
    const fs::path path = dir / "config.toml";
    put(path, "old");
    // The name asked about isn't counted: one name gives 0, two give 1, and an absent file gives
    // 0.
    EXPECT_EQ(otherHardLinks(path.string()), 0u);
    fs::create_hard_link(path, dir / "copy.toml");
    EXPECT_EQ(otherHardLinks(path.string()), 1u);
    EXPECT_EQ(otherHardLinks((dir / "absent").string()), 0u);
    std::string error;
    ASSERT_TRUE(writeTextFileAtomically(path.string(), "new", error)) << error;
    EXPECT_EQ(contentOf(path), "new");
    EXPECT_EQ(contentOf(dir / "copy.toml"), "old");  // whole, never cut short
}

TEST_F(AtomicFile, WhatIsNoRegularFileIsRefused) {
    fs::create_directories(dir / "folder");
    std::string error;
    EXPECT_FALSE(writeTextFileAtomically((dir / "folder").string(), "x", error));
    EXPECT_EQ(error, "cannot write " + (dir / "folder").string() + ": it is a folder");
    // Opening a FIFO for writing normally waits for a reader, so a write that simply opened the
    // path would hang here instead of failing.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(writeTextFileAtomically((dir / "fifo").string(), "x", error));
    EXPECT_EQ(error, "cannot write " + (dir / "fifo").string() + ": it is not a regular file");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"fifo", "folder"}));
}

// Runs body in a child process and returns its wait status.
template <typename Body>
int inChild(Body body) {
    // The child has its own copy of signal actions and limits, so body can change them without
    // touching the test program. Leaving by _exit skips exit handlers and the fixture's TearDown,
    // which would remove the folder under the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST_F(AtomicFile, ASizeLimitFailsTheWriteAndLeavesNoTemporaryFile) {
    const fs::path path = dir / "out.txt";
    put(path, "old");
    const int status = inChild([&] {
        std::signal(SIGXFSZ, SIG_DFL);  // the limit's default action ends the program
        // 5000 bytes exceed the 1024 allowed. With SIGXFSZ at its default action, the child
        // reaches its exit code only if the write keeps that signal from ending it and reports the
        // error instead.
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool written = writeTextFileAtomically(path.string(), std::string(5000, 'x'), error);
        ::_exit(!written && error.find("File too large") != std::string::npos ? 7 : 8);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // 7 stands for a failed write with the expected message, 8 for anything else.
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_EQ(contentOf(path), "old");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"out.txt"});
}

TEST_F(AtomicFile, AnEndingSignalRemovesTheTemporaryFileAndEndsTheProgram) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const fs::path path = dir / "out.txt";
        put(path, "old");
        const int status = inChild([&] {
            // The child inherits ignored signals, as SIGHUP is under nohup; raise would then not
            // end it.
            std::signal(signal, SIG_DFL);
            std::string error;
            writeFileAtomically(
                path.string(),
                [signal](std::FILE* file, std::string&) {
                    std::fputs("half", file);
                    // Moves the text out of the stdio buffer, so the temporary file really holds
                    // half a content when the signal comes.
                    std::fflush(file);
                    ::raise(signal);
                    return true;
                },
                error);
            ::_exit(9);  // not reached: the signal ends the program
        });
        // The program must die of the signal itself, not exit with a code, so that its parent sees
        // the true cause.
        ASSERT_TRUE(WIFSIGNALED(status)) << signal << " " << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(contentOf(path), "old") << signal;
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{"out.txt"}) << signal;
    }
    // A signal the program handles itself does not end the write; the handler is its own again
    // afterwards.
    static volatile std::sig_atomic_t seen = 0;
    const auto previous = std::signal(SIGHUP, [](int) { seen = 1; });
    std::string error;
    EXPECT_TRUE(writeFileAtomically((dir / "out.txt").string(),
                                    [](std::FILE* file, std::string&) {
                                        return ::raise(SIGHUP) == 0 && std::fputs("new", file) >= 0;
                                    },
                                    error))
        << error;
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(contentOf(dir / "out.txt"), "new");
    // Were the default action left in place after the write, this would end the test program.
    EXPECT_EQ(::raise(SIGHUP), 0);
    std::signal(SIGHUP, previous);
}

// A SIGTERM may come at any moment of a write, also between the temporary file's creation and
// the arming of what removes it: a child writes in a loop and is stopped after a few
// milliseconds, two hundred times, and never leaves a temporary file behind.
TEST_F(AtomicFile, ASignalAtAnyMomentLeavesNoTemporaryFile) {
    unsigned delay = 12345;
    int runsWithATemporaryLeft = 0;
    for (int run = 0; run < 200; ++run) {
        // Not inChild, which waits for the child to end by itself; here the parent has to send the
        // signal.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGTERM, SIG_DFL);
            std::string error;
            while (true)
                writeTextFileAtomically((dir / "out.txt").string(), "text", error);
        }
        // A fixed seed gives the same delays in each run. The upper bits are used because the low
        // ones repeat quickly; the wait is 2000 to 4999 microseconds.
        delay = delay * 1103515245u + 12345u;
        ::usleep(2000 + (delay >> 16) % 3000);
        ::kill(child, SIGTERM);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        bool left = false;
        for (const std::string& name : namesIn(dir)) {
            // out.txt itself may be absent if the signal came before the first write was done, so
            // its absence isn't counted.
            if (name != "out.txt") {
                left = true;
                // Removed so that a leftover counts for its own run and not for the later ones.
                fs::remove(dir / name);
            }
        }
        runsWithATemporaryLeft += left ? 1 : 0;
    }
    EXPECT_EQ(runsWithATemporaryLeft, 0);
}

}  // namespace
}  // namespace uf
