// Files given to read: regular files whole up to a limit, everything else refused at once; and
// the lock that puts read-modify-writes of one file one after the other.
#include "platform/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_lock.h"

namespace uf {
namespace {

namespace fs = std::filesystem;

// Checks against real files which paths readInputFile accepts, and that FileLock makes a second
// writer wait for the first. Each test gets its own scratch directory, emptied beforehand and
// removed afterwards; the process id and test name in its path keep concurrent runs apart. The
// reading test walks a table of paths and limits, while the lock test forks a second process and
// uses a pipe to fix which of the two locks first.
struct InputFile : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("uranus-input-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(InputFile, RegularFilesUpToTheLimitAndNothingElse) {
    std::ofstream(dir / "ten.txt") << "0123456789";
    // The target is relative, so it resolves from the link's own directory and not from the
    // working directory.
    fs::create_symlink("ten.txt", dir / "link.txt");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // no writer: opening it would wait
    fs::create_directories(dir / "folder");
    struct Case {
        std::string path;
        std::size_t limit;
        InputFileRead result;
        // The file's text when result is read, otherwise the expected reason, which stays empty
        // for an absent file.
        std::string textOrReason;
    };
    // The limit is inclusive: the ten bytes of ten.txt pass at 10 and are refused at 9.
    const Case cases[] = {
        {(dir / "ten.txt").string(), 10, InputFileRead::read, "0123456789"},
        {(dir / "link.txt").string(), 10, InputFileRead::read, "0123456789"},
        {(dir / "ten.txt").string(), 9, InputFileRead::refused, "it is larger than 9 bytes"},
        {(dir / "absent").string(), 10, InputFileRead::absent, ""},
        {(dir / "fifo").string(), 10, InputFileRead::refused, "it is not a regular file"},
        {(dir / "folder").string(), 10, InputFileRead::refused, "it is a folder"},
        {"/dev/zero", 4 << 20, InputFileRead::refused, "it is not a regular file"},
        {"/dev/null", 4 << 20, InputFileRead::refused, "it is not a regular file"},
    };
    for (const Case& c : cases) {
        // Starts non-empty so that the check below proves a failed read clears the text.
        std::string text = "stale", reason;
        EXPECT_EQ(readInputFile(c.path, c.limit, text, reason), c.result) << c.path;
        EXPECT_EQ(c.result == InputFileRead::read ? text : reason, c.textOrReason) << c.path;
        if (c.result != InputFileRead::read) {
            EXPECT_EQ(text, "") << c.path;
        }
    }
    // 3 << 20 bytes against a limit of 2 << 20: here the reason gives the limit in MB, not in
    // bytes as for 9.
    std::ofstream(dir / "big.txt") << std::string(3 << 20, 'x');
    std::string text, reason;
    EXPECT_EQ(readInputFile((dir / "big.txt").string(), 2 << 20, text, reason),
              InputFileRead::refused);
    EXPECT_EQ(reason, "it is larger than 2 MB");
}

TEST_F(InputFile, ALockPutsTwoWritersOneAfterTheOther) {
    const std::string path = (dir / "config.toml").string();
    EXPECT_EQ(lockFileName(path), (dir / ".config.toml.lock").string());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // _exit runs no destructors, so this lock lasts until the child process ends.
        FileLock lock;
        std::string error;
        if (!lock.lock(path, error))
            ::_exit(1);
        (void)!::write(ready[1], "x", 1);
        ::usleep(200 * 1000);  // the other writer waits meanwhile
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before _exit, which flushes nothing.
        std::ofstream(path, std::ios::app) << "first;";
        ::_exit(0);
    }
    char byte = 0;
    // The byte is sent only once the child holds the lock, so the parent is sure to ask second.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    {
        FileLock lock;
        std::string error;
        ASSERT_TRUE(lock.lock(path, error)) << error;
        // Without the wait this append would land during the child's 200 ms sleep and the file
        // would read "second;first;".
        std::ofstream(path, std::ios::app) << "second;";
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    std::ifstream in(path);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "first;second;");

    FileLock lock;
    std::string error;
    // The error names the path asked for, not the lock file beside it.
    EXPECT_FALSE(lock.lock((dir / "absent-folder" / "config.toml").string(), error));
    EXPECT_EQ(error, "cannot lock " + (dir / "absent-folder" / "config.toml").string() +
                         ": No such file or directory");
}

}  // namespace
}  // namespace uf
