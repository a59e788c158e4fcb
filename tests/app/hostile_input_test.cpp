// Hostile settings files, star files and clocks, and writes cut short: one reproducer a row, each
// a run of the program as a user or a hostile file would make it, and what a sound run does.
// URANUS_PROGRAM in the environment names another binary to try the table on. A run that reads
// a device without end is cut after a few seconds (timeout), as a memory limit would not suit
// the sanitizers' builds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace uf {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeAll(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string program() {
    const char* given = std::getenv("URANUS_PROGRAM");
    return given != nullptr && given[0] != '\0' ? given : URANUS_PROGRAM;
}

struct Outcome {
    int status = -1;  // the exit status, 128 + N for signal N, 124 when it timed out
    std::string out, err;
};

// A row: the fault, what the folder holds first, the shell command (run in the folder with $P
// the program and XDG_CONFIG_HOME the folder's "config"), and the check: "" for a sound run,
// otherwise what went wrong.
struct Reproducer {
    const char* fault;
    std::function<void(const fs::path&)> prepare;
    std::string command;
    std::function<std::string(const Outcome&, const fs::path&)> check;
};

const fs::path settingsIn = fs::path("config") / "uranus-finder" / "config.toml";

// The names of the files in a folder, sorted.
std::string namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& name : names)
        list += name + " ";
    return list;
}

std::string expectIn(const std::string& text, const std::string& part, const char* where) {
    return text.find(part) != std::string::npos
               ? ""
               : std::string(where) + " lacks \"" + part + "\": " + text.substr(0, 300);
}

std::string noEscapeIn(const std::string& text) {
    return text.find('\x1B') == std::string::npos ? "" : "a raw ESC reaches the terminal";
}

const char* const chartScript = "idle 1\ntext screen.txt\n";

const Reproducer reproducers[] = {
    {"--write-config through a symbolic link keeps the link and the file's mode",
     [](const fs::path& dir) {
         writeAll(dir / "dotfiles" / "config.toml", "mirror = true\n");
         ::chmod((dir / "dotfiles" / "config.toml").c_str(), 0600);
         fs::create_directories((dir / settingsIn).parent_path());
         fs::create_symlink("../../dotfiles/config.toml", dir / settingsIn);
     },
     "\"$P\" --night --write-config",
     [](const Outcome& run, const fs::path& dir) -> std::string {
         if (run.status != 0)
             return "status " + std::to_string(run.status) + ": " + run.err;
         if (!fs::is_symlink(dir / settingsIn))
             return "the link was replaced by a file";
         const std::string target = readAll(dir / "dotfiles" / "config.toml");
         if (target.find("night = true") == std::string::npos ||
             target.find("mirror = true") == std::string::npos)
             return "the link's target does not hold the settings: " + target;
         struct stat status {};
         ::stat((dir / "dotfiles" / "config.toml").c_str(), &status);
         if ((status.st_mode & 0777) != 0600)
             return "mode " + std::to_string(status.st_mode & 0777) + " instead of 0600 (384)";
         return "";
     }},
    {"a file size limit fails --write-config and leaves no temporary file",
     [](const fs::path& dir) { writeAll(dir / settingsIn, "mirror = true\n"); },
     "ulimit -f 1; \"$P\" --night --write-config",
     [](const Outcome& run, const fs::path& dir) -> std::string {
         if (run.status != 1)
             return "status " + std::to_string(run.status) + " instead of 1";
         if (readAll(dir / settingsIn) != "mirror = true\n")
             return "the old file changed";
         const std::string names = namesIn((dir / settingsIn).parent_path());
         return names == ".config.toml.lock config.toml " ? "" : "files left: " + names;
     }},
    {"a FIFO as the settings file is refused at once",
     [](const fs::path& dir) {
         fs::create_directories((dir / settingsIn).parent_path());
         ::mkfifo((dir / settingsIn).c_str(), 0600);
     },
     "\"$P\" --write-config",
     [](const Outcome& run, const fs::path&) -> std::string {
         if (run.status != 2)
             return "status " + std::to_string(run.status) + " instead of 2";
         return expectIn(run.err, "config.toml: it is not a regular file", "stderr");
     }},
    {"/dev/zero as the settings file is refused at once",
     [](const fs::path& dir) {
         fs::create_directories((dir / settingsIn).parent_path());
         fs::create_symlink("/dev/zero", dir / settingsIn);
     },
     "timeout 3 \"$P\" tonight",
     [](const Outcome& run, const fs::path&) -> std::string {
         if (run.status != 2)
             return "status " + std::to_string(run.status) + " instead of 2";
         return expectIn(run.err, "config.toml: it is not a regular file", "stderr");
     }},
    {"a settings file of more than 4 MB is refused",
     [](const fs::path& dir) {
         writeAll(dir / settingsIn, "# " + std::string(5 << 20, 'x') + "\nmirror = true\n");
     },
     "\"$P\" --write-config",
     [](const Outcome& run, const fs::path&) -> std::string {
         if (run.status != 2)
             return "status " + std::to_string(run.status) + " instead of 2";
         return expectIn(run.err, "config.toml: it is larger than 4 MB", "stderr");
     }},
    {"/dev/zero as a star file is refused at once",
     [](const fs::path& dir) { writeAll(dir / "script.txt", chartScript); },
     "timeout 3 \"$P\" --start 2026-12-22T21:00 --stars /dev/zero --headless script.txt",
     [](const Outcome& run, const fs::path&) -> std::string {
         if (run.status != 2)
             return "status " + std::to_string(run.status) + " instead of 2";
         return expectIn(run.err, "\"/dev/zero\": it is not a regular file", "stderr");
     }},
    {"a huge value is not echoed whole",
     [](const fs::path& dir) {
         writeAll(dir / settingsIn, "site = \"" + std::string(1 << 20, '5') + "\"\n");
     },
     "\"$P\" --write-config",
     [](const Outcome& run, const fs::path&) -> std::string {
         if (run.status != 2)
             return "status " + std::to_string(run.status) + " instead of 2";
         return run.err.size() < 400 ? ""
                                     : "stderr of " + std::to_string(run.err.size()) + " bytes";
     }},
    {"an ESC in a star file does not reach the terminal",
     [](const fs::path& dir) {
         writeAll(dir / "stars.csv", "ra,dec,mag\n\"\x1B[2J\",1,5\n");
         writeAll(dir / "script.txt", chartScript);
     },
     "\"$P\" --start 2026-12-22T21:00 --stars stars.csv --headless script.txt",
     [](const Outcome& run, const fs::path&) -> std::string {
         if (run.status != 2)
             return "status " + std::to_string(run.status) + " instead of 2";
         const std::string escape = noEscapeIn(run.err);
         return escape.empty() ? expectIn(run.err, "\"\\x1B[2J\" is not a number", "stderr")
                               : escape;
     }},
    {"an ESC in a settings value does not reach the terminal",
     [](const fs::path& dir) { writeAll(dir / settingsIn, "site = \"\\u001B[2J\"\n"); },
     "\"$P\" --write-config",
     [](const Outcome& run, const fs::path&) -> std::string {
         if (run.status != 2)
             return "status " + std::to_string(run.status) + " instead of 2";
         const std::string escape = noEscapeIn(run.err);
         return escape.empty() ? expectIn(run.err, "site \"\\x1B[2J\"", "stderr") : escape;
     }},
    {"a character beyond ASCII outside a string is refused before toml++ sees it",
     [](const fs::path& dir) { writeAll(dir / settingsIn, "mirror = true\n\xC2\xA1\n"); },
     "\"$P\" --write-config",
     [](const Outcome& run, const fs::path&) -> std::string {
         if (run.status != 2)
             return "status " + std::to_string(run.status) + " instead of 2";
         return expectIn(run.err,
                         "config.toml:2: a character beyond ASCII outside a string or comment",
                         "stderr");
     }},
    {"a VizieR export of Gaia DR3 (pmDE, Epoch) is read",
     [](const fs::path& dir) {
         writeAll(dir / "stars.csv",
                  "RA_ICRS,DE_ICRS,pmRA,pmDE,Gmag,Epoch\n56.9737,19.7568,12.5,-3.25,15.5,2016.0\n");
         writeAll(dir / "script.txt", chartScript);
     },
     "\"$P\" --start 2026-12-22T21:00 --stars stars.csv --headless script.txt",
     [](const Outcome& run, const fs::path&) -> std::string {
         return run.status == 0 ? "" : "status " + std::to_string(run.status) + ": " + run.err;
     }},
    {"a typo of an epoch (20160) is refused in one line",
     [](const fs::path& dir) {
         writeAll(dir / "stars.csv", "ra,dec,mag,ref_epoch\n56.9,19.7,15.5,20160\n");
         writeAll(dir / "script.txt", chartScript);
     },
     "\"$P\" --start 2026-12-22T21:00 --stars stars.csv --headless script.txt",
     [](const Outcome& run, const fs::path&) -> std::string {
         if (run.status != 2)
             return "status " + std::to_string(run.status) + " instead of 2";
         return expectIn(run.err, "stars.csv line 2: ref_epoch \"20160\" is not a catalogue epoch",
                         "stderr");
     }},
    {"two --write-config at once keep both settings", [](const fs::path&) {},
     "lost=0; for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do "
     "rm -f config/uranus-finder/config.toml; "
     "\"$P\" --mirror --write-config >/dev/null & \"$P\" --night --write-config >/dev/null & wait; "
     "grep -q \"^mirror = true\" config/uranus-finder/config.toml && "
     "grep -q \"^night = true\" config/uranus-finder/config.toml || lost=$((lost + 1)); done; "
     "echo \"lost $lost\"",
     [](const Outcome& run, const fs::path&) -> std::string {
         return expectIn(run.out, "lost 0\n", "stdout");
     }},
    {"--write-config onto a hard link says the other name keeps the old file",
     [](const fs::path& dir) {
         writeAll(dir / settingsIn, "mirror = true\n");
         fs::create_hard_link(dir / settingsIn, dir / "copy.toml");
     },
     "\"$P\" --night --write-config",
     [](const Outcome& run, const fs::path& dir) -> std::string {
         if (run.status != 0)
             return "status " + std::to_string(run.status) + ": " + run.err;
         if (readAll(dir / "copy.toml") != "mirror = true\n")
             return "the other name's file changed";
         return expectIn(run.out, "(its other hard link keeps the old settings)", "stdout");
     }},
    {"--write-config refuses a star file that does not exist", [](const fs::path&) {},
     "\"$P\" --stars absent.csv --write-config",
     [](const Outcome& run, const fs::path& dir) -> std::string {
         if (run.status != 2)
             return "status " + std::to_string(run.status) + " instead of 2";
         if (fs::exists(dir / settingsIn))
             return "a settings file was written";
         return expectIn(run.err, "cannot read star file \"absent.csv\"", "stderr");
     }},
    {"--write-config refuses a star file whose name is not UTF-8",
     [](const fs::path& dir) { writeAll(dir / "caf\xE9.csv", "ra,dec,mag\n1,2,3\n"); },
     "\"$P\" --stars \"$(printf \"caf\\351.csv\")\" --write-config",
     [](const Outcome& run, const fs::path& dir) -> std::string {
         if (run.status != 2)
             return "status " + std::to_string(run.status) + " instead of 2";
         if (fs::exists(dir / settingsIn))
             return "a settings file was written";
         return expectIn(run.err, "\"caf\\xE9.csv\" is not UTF-8", "stderr");
     }},
    {"tonight refuses a year where its models do not hold (-30000)", [](const fs::path&) {},
     "\"$P\" tonight --no-config --site 52,4 --date -30000-06-21",
     [](const Outcome& run, const fs::path&) -> std::string {
         if (run.status != 2)
             return "status " + std::to_string(run.status) +
                    " instead of 2: " + run.out.substr(0, 200);
         return expectIn(run.err, "is outside the years -8000 to 11000", "stderr");
     }},
    {"ephemeris --site refuses instants where the site's sky is not trusted",
     [](const fs::path&) {},
     "\"$P\" ephemeris --site 52,4 --date 2026-12-22T21:00 --step-hours 1e8 --count 2",
     [](const Outcome& run, const fs::path&) -> std::string {
         if (run.status != 2)
             return "status " + std::to_string(run.status) + " instead of 2";
         return expectIn(run.err, "within the years -8000 to 11000", "stderr");
     }},
    {"tonight --csv puts the T where the date ends in the year 10000 and -1000",
     [](const fs::path&) {},
     "\"$P\" tonight --no-config --site 52,4 --date 10000-12-22 --csv; "
     "\"$P\" tonight --no-config --site 52,4 --date -1000-12-22 --csv",
     [](const Outcome& run, const fs::path&) -> std::string {
         const std::string late = expectIn(run.out, ",10000-12-22T15:58:09Z,", "stdout");
         return late.empty() ? expectIn(run.out, ",-1000-12-22T15:37:27Z,", "stdout") : late;
     }},
    {"tonight --local with a zone abbreviation of 78 letters prints it whole",
     [](const fs::path&) {},
     "TZ=ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ-3 "
     "\"$P\" tonight --no-config --site 52,4 --date 2026-12-22 --local",
     [](const Outcome& run, const fs::path&) -> std::string {
         return expectIn(run.out,
                         "2026-12-22 18:35 ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ"
                         "ABCDEFGHIJKLMNOPQRSTUVWXYZ\n",
                         "stdout");
     }},
    {"tonight --local --csv writes an offset of 24 hours in full", [](const fs::path&) {},
     "TZ=XYZ-24 \"$P\" tonight --no-config --site 52,4 --date 2026-12-22 --local --csv",
     [](const Outcome& run, const fs::path&) -> std::string {
         return expectIn(run.out, ",2026-12-23T15:34:53+24:00,", "stdout");
     }},
    {"tonight --local says UTC when TZ names no zone the system has", [](const fs::path&) {},
     "TZ=Nowhere/Atlantis \"$P\" tonight --no-config --site 52,4 --date 2026-12-22 --local",
     [](const Outcome& run, const fs::path&) -> std::string {
         return expectIn(run.out, "2026-12-22 15:35 UTC\n", "stdout");
     }},
    {"--rotate 1e300 --south-up says south is up",
     [](const fs::path& dir) { writeAll(dir / "script.txt", chartScript); },
     "\"$P\" --start 2026-12-22T21:00 --rotate 1e300 --south-up --headless script.txt",
     [](const Outcome& run, const fs::path& dir) -> std::string {
         if (run.status != 0)
             return "status " + std::to_string(run.status) + ": " + run.err;
         return expectIn(readAll(dir / "screen.txt"), "SOUTH IS UP", "the screen");
     }},
    {"--rotate 359.96 is not PA 360.0",
     [](const fs::path& dir) { writeAll(dir / "script.txt", chartScript); },
     "\"$P\" --start 2026-12-22T21:00 --rotate 359.96 --headless script.txt",
     [](const Outcome& run, const fs::path& dir) -> std::string {
         if (run.status != 0)
             return "status " + std::to_string(run.status) + ": " + run.err;
         return expectIn(readAll(dir / "screen.txt"), "PA 0.0 IS UP", "the screen");
     }},
    {"--star-limit 1e308 fits the panel",
     [](const fs::path& dir) { writeAll(dir / "script.txt", chartScript); },
     "\"$P\" --start 2026-12-22T21:00 --stars --star-limit 1e308 --headless script.txt",
     [](const Outcome& run, const fs::path& dir) -> std::string {
         if (run.status != 0)
             return "status " + std::to_string(run.status) + ": " + run.err;
         return expectIn(readAll(dir / "screen.txt"), "to mag ", "the screen");
     }},
};

Outcome runIn(const fs::path& dir, const std::string& command) {
    const std::string line = "cd '" + dir.string() + "' && P='" + program() +
                             "' XDG_CONFIG_HOME='" + (dir / "config").string() +
                             "' timeout 20 sh -c '" + command + "' >stdout.txt 2>stderr.txt" +
                             " </dev/null";
    const int raw = std::system(line.c_str());
    Outcome run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.out = readAll(dir / "stdout.txt");
    run.err = readAll(dir / "stderr.txt");
    fs::remove(dir / "stdout.txt");
    fs::remove(dir / "stderr.txt");
    return run;
}

TEST(HostileInput, EachReproducerRunsSoundly) {
    const fs::path base =
        fs::temp_directory_path() / ("uranus-hostile-" + std::to_string(::getpid()));
    int row = 0;
    for (const Reproducer& r : reproducers) {
        const fs::path dir = base / std::to_string(++row);
        fs::remove_all(dir);
        fs::create_directories(dir);
        r.prepare(dir);
        const Outcome run = runIn(dir, r.command);
        EXPECT_EQ(r.check(run, dir), "") << "row " << row << ": " << r.fault;
    }
    fs::remove_all(base);
}

}  // namespace
}  // namespace uf
