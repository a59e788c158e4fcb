// Hostile settings files, star files and clocks, and writes cut short: one reproducer a row, each
// a run of the program as a user or a hostile file would make it, and what a sound run does.
// URANUS_PROGRAM in the environment names another binary to try the table on. A run that reads
// a device without end is cut after a few seconds (timeout), as a memory limit would not suit
// the sanitizers' builds.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/photo/made_photos.h"

namespace uf {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so the bytes come back unchanged. A file that cannot be opened gives an empty
// string and no error: a check on an output the run never wrote then reports the part it lacks.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the parent folders first, so that a row can write config/uranus-finder/config.toml into an
// empty folder. An existing file is cut to nothing and written anew.
void writeAll(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The quoted name is the environment variable, the bare one a macro, and the preprocessor does not
// touch the quoted one. The path is used by runIn after its cd, so a relative one is looked up
// from the row's folder; give an absolute path.
std::string program() {
    const char* given = std::getenv("URANUS_PROGRAM");
    // A variable set to the empty string counts as unset and falls back on the macro.
    return given != nullptr && given[0] != '\0' ? given : URANUS_PROGRAM;
}

// Filled by runIn once the command has ended, and handed to the row's check.
struct Outcome {
    int status = -1;  // the exit status, 128 + N for signal N, 124 when it timed out
    std::string out, err;
    // The largest single process counts here, not the sum of those that ran; getrusage gives
    // kilobytes on Linux.
    long peakKilobytes = 0;  // the largest resident size of the run's processes (getrusage)
};

// A row: the fault, what the folder holds first, the shell command (run in the folder with $P
// the program and XDG_CONFIG_HOME the folder's "config"), and the check: "" for a sound run,
// otherwise what went wrong.
struct Reproducer {
    // The row's title, printed with its number when the check fails.
    const char* fault;
    // Called with the row's own folder, fresh and empty, before the command starts.
    std::function<void(const fs::path&)> prepare;
    // runIn sets this text between single quotes, so it must not hold a single quote itself;
    // double quotes and $ pass through untouched to the inner shell.
    std::string command;
    // Sees the folder as the command left it, except that stdout.txt and stderr.txt are already
    // read into the Outcome and removed.
    std::function<std::string(const Outcome&, const fs::path&)> check;
};

// Kept relative on purpose of use: dir / settingsIn then lies under the folder's "config", which
// runIn exports as XDG_CONFIG_HOME. An absolute path here would make operator/ drop dir.
const fs::path settingsIn = fs::path("config") / "uranus-finder" / "config.toml";

// The names of the files in a folder, sorted.
std::string namesIn(const fs::path& folder) {
    // The iterator skips "." and ".." but gives other names that begin with a dot, so a lock or a
    // temporary file shows up in the list.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is read in no fixed order; sorting by bytes makes the list comparable, with
    // ".config.toml.lock" before "config.toml". A space follows the last name too, and the
    // expected strings must end with it.
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& name : names)
        list += name + " ";
    return list;
}

// Returns "" when the part occurs anywhere in the text, which is what a check returns for a sound
// run. The message quotes at most 300 bytes of the text, so a large table does not flood the
// test's output.
std::string expectIn(const std::string& text, const std::string& part, const char* where) {
    return text.find(part) != std::string::npos
               ? ""
               : std::string(where) + " lacks \"" + part + "\": " + text.substr(0, 300);
}

// Looks for the byte 0x1B itself; the four visible characters \x1B, as the program spells it in
// its messages, pass.
std::string noEscapeIn(const std::string& text) {
    return text.find('\x1B') == std::string::npos ? "" : "a raw ESC reaches the terminal";
}

// The relative name puts screen.txt into the row's folder, since the command runs there; the
// checks of the --rotate and --star-limit rows read it back from dir.
const char* const chartScript = "idle 1\ntext screen.txt\n";

// A photograph of the test data copied into the folder under another name.
void copyPhoto(const fs::path& dir, const char* name, const char* as) {
    // Works on a copy, so a command that writes over its photograph cannot touch the test data.
    // copy_file throws when the target already exists, which a fresh row folder rules out.
    fs::copy_file(fs::path(URANUS_TEST_DATA_DIR) / "photos" / name, dir / as);
}

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    writeAll(path, std::string(bytes.begin(), bytes.end()));
}

// A FITS file of an 8 x 8 image of 16-bit zeros whose header holds the given cards.
std::string smallFits(const std::vector<std::string>& cards) {
    // A FITS header is made of 80-byte cards and fills whole blocks of 2880 bytes, so each card is
    // padded with spaces. A card must not be longer than 80 characters: 80 - size is unsigned and
    // would wrap round. DATE-OBS= '2026-12-22T23:00:00+02:00' has 37 characters and gets 43
    // spaces.
    std::string header;
    // The loop variable is a copy because append pads the card in place.
    for (std::string card : std::vector<std::string>{
             "SIMPLE  =                    T", "BITPIX  =                   16",
             "NAXIS   =                    2", "NAXIS1  =                    8",
             "NAXIS2  =                    8"})
        header += card.append(80 - card.size(), ' ');
    for (std::string card : cards)
        header += card.append(80 - card.size(), ' ');
    header += std::string("END").append(77, ' ');
    // With one extra card the header has 7 cards, 560 bytes, and gets 2320 spaces. The outer
    // remainder gives 0 instead of a further whole block when the size is already a multiple of
    // 2880.
    header.append((2880 - header.size() % 2880) % 2880, ' ');
    // The image needs 8 * 8 * 2 = 128 bytes; the zeros go on to the end of its 2880-byte block.
    return header + std::string(2880, '\0');
}

// The Julian Day after "instant_jd_ut": in a JSON text, or NaN.
double instantIn(const std::string& json) {
    // The key with its two quotes and the colon is 16 characters long, hence the + 16 below.
    // strtod skips blanks before the number and stops at the first character that is not part of
    // it.
    const std::size_t at = json.find("\"instant_jd_ut\":");
    return at == std::string::npos ? NAN : std::strtod(json.c_str() + at + 16, nullptr);
}

// Declared ahead of its definition because baseKilobytes, which the table's checks reach through
// peakWithin, runs a command too.
Outcome runIn(const fs::path& dir, const std::string& command);

// The peak resident size of a run of the program that reads nothing (a sanitizers' build takes
// some 200 MB more than the release build): the base of the memory bounds below.
long baseKilobytes() {
    // The lambda runs once, at the first call, and later calls return the kept figure. It measures
    // the same program() as the rows do, so a build's own overhead is in both figures and drops
    // out of the comparison.
    static const long base = [] {
        const fs::path dir =
            fs::temp_directory_path() / ("uranus-hostile-base-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const long peak = runIn(dir, "\"$P\" identify absent.png --scale 1").peakKilobytes;
        fs::remove_all(dir);
        return peak;
    }();
    return base;
}

// "" when the run's peak is within `more` kB over the base, otherwise the figures.
std::string peakWithin(const Outcome& run, long more) {
    // The bound itself passes. With a base of 30000 kB and 64000 more, a peak of 94000 kB is
    // accepted and 94001 is reported.
    if (run.peakKilobytes <= baseKilobytes() + more)
        return "";
    return "a peak of " + std::to_string(run.peakKilobytes) + " kB, more than " +
           std::to_string(more) + " kB over the base " + std::to_string(baseKilobytes()) + " kB";
}

// Adds the start of standard error to the message, since that usually says why the status is
// another one.
std::string statusIs(const Outcome& run, int status) {
    return run.status == status ? ""
                                : "status " + std::to_string(run.status) + " instead of " +
                                      std::to_string(status) + ": " + run.err.substr(0, 300);
}

// The order of the rows gives their numbers in the failure messages, counted from 1. The rows
// share no files: each gets its own folder, so one can be added, moved or taken out without
// touching the others.
const Reproducer reproducers[] = {
    {"--write-config through a symbolic link keeps the link and the file's mode",
     [](const fs::path& dir) {
         // The old file holds another setting than the one the command adds, so the check can tell
         // a merged file from one written anew.
         writeAll(dir / "dotfiles" / "config.toml", "mirror = true\n");
         ::chmod((dir / "dotfiles" / "config.toml").c_str(), 0600);
         fs::create_directories((dir / settingsIn).parent_path());
         // The link's target is resolved from the link's own folder: two steps up from
         // config/uranus-finder is the row's folder, then dotfiles/config.toml.
         fs::create_symlink("../../dotfiles/config.toml", dir / settingsIn);
     },
     "\"$P\" --night --write-config",
     [](const Outcome& run, const fs::path& dir) -> std::string {
         if (run.status != 0)
             return "status " + std::to_string(run.status) + ": " + run.err;
         // is_symlink looks at the name itself and does not follow it, so a plain file renamed
         // over the link is noticed here.
         if (!fs::is_symlink(dir / settingsIn))
             return "the link was replaced by a file";
         const std::string target = readAll(dir / "dotfiles" / "config.toml");
         if (target.find("night = true") == std::string::npos ||
             target.find("mirror = true") == std::string::npos)
             return "the link's target does not hold the settings: " + target;
         // The word struct is needed, as the function stat hides the type of the same name.
         struct stat status {};
         ::stat((dir / "dotfiles" / "config.toml").c_str(), &status);
         // The mask drops the file type bits and keeps the permissions. to_string prints them in
         // decimal: 0600 reads 384, and 0644 would read 420.
         if ((status.st_mode & 0777) != 0600)
             return "mode " + std::to_string(status.st_mode & 0777) + " instead of 0600 (384)";
         return "";
     }},
    {"a file size limit fails --write-config and leaves no temporary file",
     [](const fs::path& dir) { writeAll(dir / settingsIn, "mirror = true\n"); },
     "ulimit -f 1; \"$P\" --night --write-config",
     [](const Outcome& run, const fs::path& dir) -> std::string {
         // Writing past the limit raises SIGXFSZ, which by default ends the process; the shell
         // would then report 128 + N. Status 1 therefore asks that the program itself gets to
         // report the failed write.
         if (run.status != 1)
             return "status " + std::to_string(run.status) + " instead of 1";
         if (readAll(dir / settingsIn) != "mirror = true\n")
             return "the old file changed";
         // The lock file may stay beside the settings; a temporary file left behind would add a
         // third name to the list.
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
         // Opening a FIFO for reading normally waits for a writer, and this row has none. A
         // program that waited would be ended by runIn's timeout and give 124 instead of 2.
         if (run.status != 2)
             return "status " + std::to_string(run.status) + " instead of 2";
         return expectIn(run.err, "config.toml: it is not a regular file", "stderr");
     }},
    {"/dev/zero as the settings file is refused at once",
     [](const fs::path& dir) {
         fs::create_directories((dir / settingsIn).parent_path());
         // The link gives the settings path a device that can be read without end. The command's
         // own timeout of 3 seconds turns such a read into status 124, which the check rejects.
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
         // 5 << 20 is 5242880 characters in a TOML comment, followed by a valid setting: the
         // content is in order, so the refusal has to come from the size.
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
         // The bound is on the whole of standard error, while the value alone has 1 << 20 =
         // 1048576 digits; a message that quoted it in full would fail by far.
         return run.err.size() < 400 ? ""
                                     : "stderr of " + std::to_string(run.err.size()) + " bytes";
     }},
    {"an ESC in a star file does not reach the terminal",
     [](const fs::path& dir) {
         // The hex escape ends at "[", which is no hex digit, so the field holds the single byte
         // 0x1B followed by "[2J".
         writeAll(dir / "stars.csv", "ra,dec,mag\n\"\x1B[2J\",1,5\n");
         writeAll(dir / "script.txt", chartScript);
     },
     "\"$P\" --start 2026-12-22T21:00 --stars stars.csv --headless script.txt",
     [](const Outcome& run, const fs::path&) -> std::string {
         if (run.status != 2)
             return "status " + std::to_string(run.status) + " instead of 2";
         const std::string escape = noEscapeIn(run.err);
         // The raw byte is looked for first; after that the message must still show the value,
         // with ESC spelled out as visible characters.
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
         // The two bytes C2 A1 are one UTF-8 character, alone on the second line, which is the 2
         // after the file's name.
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
         // Looks at the exit status alone: the row asks that the column names are accepted, not
         // where the star is drawn.
         return run.status == 0 ? "" : "status " + std::to_string(run.status) + ": " + run.err;
     }},
    {"a typo of an epoch (20160) is refused in one line",
     [](const fs::path& dir) {
         // The value is 2016.0 with its point left out.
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
         // In each of 20 rounds the file is deleted, two programs write one setting each at the
         // same time, and grep looks for both. A writer that saved over the other's result leaves
         // one setting and raises the count. The newline belongs to the match, and a loop cut by
         // the timeout prints no count at all, which fails as well.
         return expectIn(run.out, "lost 0\n", "stdout");
     }},
    {"--write-config onto a hard link says the other name keeps the old file",
     [](const fs::path& dir) {
         writeAll(dir / settingsIn, "mirror = true\n");
         // Both names now lead to the same file. Writing it in place would change copy.toml too;
         // putting a new file under the settings name leaves copy.toml with the old content.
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
         // The folder starts out empty, so a settings file found here can come from this run alone
         // and would show that it was written before the star file was checked.
         if (fs::exists(dir / settingsIn))
             return "a settings file was written";
         return expectIn(run.err, "cannot read star file \"absent.csv\"", "stderr");
     }},
    {"--write-config refuses a star file whose name is not UTF-8",
     [](const fs::path& dir) { writeAll(dir / "caf\xE9.csv", "ra,dec,mag\n1,2,3\n"); },
     "\"$P\" --stars \"$(printf \"caf\\351.csv\")\" --write-config",
     [](const Outcome& run, const fs::path& dir) -> std::string {
         // The command's octal \351 is the byte E9 (3 * 64 + 5 * 8 + 1 = 233), the same as in the
         // file's name. In UTF-8 it would have to be followed by continuation bytes, and "." is
         // none.
         if (run.status != 2)
             return "status " + std::to_string(run.status) + " instead of 2";
         if (fs::exists(dir / settingsIn))
             return "a settings file was written";
         return expectIn(run.err, "\"caf\\xE9.csv\" is not UTF-8", "stderr");
     }},
    {"tonight refuses a year where its models do not hold (-30000)", [](const fs::path&) {},
     "\"$P\" tonight --no-config --site 52,4 --date -30000-06-21",
     [](const Outcome& run, const fs::path&) -> std::string {
         // The message quotes standard output, since a run that wrongly accepts the year has its
         // plan there and nothing on standard error.
         if (run.status != 2)
             return "status " + std::to_string(run.status) +
                    " instead of 2: " + run.out.substr(0, 200);
         return expectIn(run.err, "(the years -8000 to 11000", "stderr");
     }},
    {"tonight names the first and the last night it plans, a few days inside its years",
     [](const fs::path&) {},
     "\"$P\" tonight --no-config --site 52,4 --date -8000-01-01; "
     "\"$P\" tonight --no-config --site 52,4 --date -8000-01-05 | head -1",
     [](const Outcome& run, const fs::path&) -> std::string {
         // The second command ends in a pipe, so the shell's status is that of head and says
         // nothing about the program; the row compares the texts instead. The date the first
         // message names as the earliest night must be one the second command plans.
         const std::string said =
             expectIn(run.err,
                      "'-8000-01-01' is outside the nights planned at this site, "
                      "-8000-01-05 to 11000-12-26",
                      "stderr");
         return said.empty() ? expectIn(run.out, "the night of -8000-01-05", "stdout") : said;
     }},
    {"ephemeris refuses a range that leaves its years before the first row", [](const fs::path&) {},
     "\"$P\" ephemeris --jd 38245000 --step-hours 24 --count 200000",
     [](const Outcome& run, const fs::path&) -> std::string {
         const std::string status = statusIs(run, 2);
         if (!status.empty())
             return status;
         // An empty standard output shows that the end of the range was worked out before the
         // first row was printed.
         if (!run.out.empty())
             return std::to_string(run.out.size()) + " bytes of a table were written";
         // The last instant is 38245000 + (200000 - 1) * 24 / 24 = 38444999: the first row is the
         // start itself, so there is one step fewer than there are rows.
         return expectIn(run.err,
                         "--count: the last of the 200000 instants, JD 38444999.0, is "
                         "outside the years -99999 to 99999",
                         "stderr");
     }},
    {"a date's fraction counts to the microsecond, and beyond it is refused with the limit",
     [](const fs::path&) {},
     "\"$P\" ephemeris --date 2026-12-22T21:00:00.009 --csv; "
     "\"$P\" ephemeris --date 2026-12-22T21:00:00.000125 --csv; "
     "\"$P\" ephemeris --date 2026-12-22T21:00:00.0000001",
     [](const Outcome& run, const fs::path&) -> std::string {
         // 2461397.375 + 0.009 / 86400 and + 0.000125 / 86400, as a double prints them (whose
         // step near this Julian Day is some 40 microseconds).
         for (const char* row : {"\n2461397.3750001043,Ariel,", "\n2461397.3750000014,Ariel,"})
             if (const std::string lack = expectIn(run.out, row, "stdout"); !lack.empty())
                 return lack;
         // The third command gives seven digits. The messages of the three commands share one
         // standard error, and the first two should have filled standard output with the rows
         // sought above.
         return expectIn(run.err,
                         "gives a fraction of a second of more than 6 digits (to the "
                         "microsecond)",
                         "stderr");
     }},
    {"23:59:60 is the start of the next minute", [](const fs::path&) {},
     "\"$P\" ephemeris --date 2026-12-31T23:59:60 --csv; "
     "\"$P\" ephemeris --date 2027-01-01T00:00 --csv",
     [](const Outcome& run, const fs::path&) -> std::string {
         const std::string status = statusIs(run, 0);
         if (!status.empty())
             return status;
         // Both tables stand one after the other on standard output. If they are equal, each takes
         // exactly half of it, header included.
         const std::size_t half = run.out.size() / 2;
         if (run.out.substr(0, half) != run.out.substr(half))
             return "the two tables differ: " + run.out.substr(0, 300);
         // 2026 December 22, 21:00 is JD 2461397.375, so December 23, 0 h is 2461397.5, and nine
         // days later 2027 January 1, 0 h is 2461406.5.
         return expectIn(run.out, "\n2461406.5,Ariel,", "stdout");
     }},
    {"identify --help to a full disc fails as the other commands do", [](const fs::path&) {},
     "\"$P\" identify --help >/dev/full",
     [](const Outcome& run, const fs::path&) -> std::string {
         // Writing to /dev/full fails with "no space left". Buffered output may meet that error as
         // late as the final flush, so the status must take the flush into account.
         const std::string status = statusIs(run, 1);
         return status.empty() ? expectIn(run.err, "cannot write to standard output", "stderr")
                               : status;
     }},
    {"identify takes --no-config",
     [](const fs::path& dir) { copyPhoto(dir, "sky.fits", "p.fits"); },
     "\"$P\" identify p.fits --scale 1 --no-config",
     [](const Outcome& run, const fs::path&) -> std::string {
         // Another status passes, whatever the search makes of the photograph: the row asks just
         // that the option is not refused as a usage error.
         return run.status == 2 ? "status 2: " + run.err : "";
     }},
    {"a star file with a line of 10^8 commas is refused by its length, in little memory",
     [](const fs::path& dir) {
         // 10^8 bytes are about 97700 kB, so the bound of 160000 kB below leaves some 62000 kB for
         // everything besides the text of the file.
         writeAll(dir / "rows.csv", "ra,dec,mag\n" + std::string(100'000'000, ',') + "\n");
         writeAll(dir / "script.txt", chartScript);
     },
     "\"$P\" --start 2026-12-22T21:00 --stars rows.csv --headless script.txt",
     [](const Outcome& run, const fs::path&) -> std::string {
         // The file is held whole (100 MB); a line's fields take a small multiple of the
         // longest line read (64 KB). Building every field took 4.3 GB.
         if (const std::string peak = peakWithin(run, 160'000); !peak.empty())
             return peak;
         const std::string status = statusIs(run, 2);
         return status.empty() ? expectIn(run.err,
                                          "rows.csv line 2: the line is longer than "
                                          "65536 bytes, the most a line of a star file may hold",
                                          "stderr")
                               : status;
     }},
    {"a header of 60000 empty columns is refused by their count",
     [](const fs::path& dir) {
         // 60000 commas part 60001 columns. The line stays under the 65536 bytes a line may hold,
         // so the refusal comes from the count of columns and not from the length.
         writeAll(dir / "head.csv", std::string(60'000, ',') + "\n1,2,3\n");
         writeAll(dir / "script.txt", chartScript);
     },
     "\"$P\" --start 2026-12-22T21:00 --stars head.csv --headless script.txt",
     [](const Outcome& run, const fs::path&) -> std::string {
         const std::string status = statusIs(run, 2);
         return status.empty() ? expectIn(run.err,
                                          "head.csv line 1: the header has 60001 "
                                          "columns, more than the 4096 read",
                                          "stderr")
                               : status;
     }},
    {"damaged and cut tile-compressed FITS images are refused, never a crash",
     [](const fs::path& dir) {
         const std::vector<std::uint8_t> file =
             test::tileCompressedFits(RICE_1, 16, 128, 96, 64, 16);
         // Cut inside the tiles, and 5 bytes changed in their data (12 ways).
         for (int percent : {55, 60})
             writeBytes(
                 dir / ("cut" + std::to_string(percent) + ".fits"),
                 {file.begin(), file.begin() + static_cast<long>(file.size()) * percent / 100});
         // A fixed start gives the same damaged files at each run, so a failure can be repeated.
         // The unsigned arithmetic wraps round by definition.
         unsigned seed = 11;
         for (int k = 0; k < 12; ++k) {
             // Each file starts from the undamaged bytes, while the seed runs on from one file to
             // the next; the damage does not add up, and the places differ.
             std::vector<std::uint8_t> copy = file;
             for (int b = 0; b < 5; ++b) {
                 seed = seed * 1103515245u + 12345u;
                 // The place is at least 5872 and at most size - 1501, so the first 5872 and the
                 // last 1500 bytes stay as they were. The file must be longer than 7372 bytes, or
                 // the unsigned divisor would be zero or wrap round.
                 copy[5760 + 112 + (seed >> 8) % (copy.size() - 5760 - 112 - 1500)] =
                     static_cast<std::uint8_t>(seed >> 3);
             }
             writeBytes(dir / ("changed" + std::to_string(k) + ".fits"), copy);
         }
     },
     "for f in cut*.fits changed*.fits; do \"$P\" identify $f --scale 1 --time 2026-12-22T21:00 "
     ">/dev/null 2>>messages.txt; echo \"$f $?\"; done",
     [](const Outcome& run, const fs::path& dir) -> std::string {
         std::istringstream lines(run.out);
         std::string name;
         int status = 0, count = 0;
         while (lines >> name >> status) {
             ++count;
             // A crash would show as 128 + N, since the inner shell reports a process ended by a
             // signal that way; a status of 0 fails here too.
             if (status != 1 && status != 2)
                 return name + ": status " + std::to_string(status);
             // A cut file has to be refused with 2, whereas a file with changed bytes may end with
             // 1 or 2.
             if (name.rfind("cut", 0) == 0 && status != 2)
                 return name + " was read";
         }
         // Two cut and twelve changed files make 14. Fewer lines mean that the loop did not reach
         // its end, for instance because runIn's timeout stopped it.
         if (count != 14)
             return std::to_string(count) + " runs: " + run.out;
         // The loop appends the programs' standard error to messages.txt, so run.err does not hold
         // these messages.
         return expectIn(readAll(dir / "messages.txt"), "cut55.fits: the FITS file is truncated",
                         "stderr");
     }},
    {"a progressive JPEG repeating a scan 20000 times is refused by the count of its scans",
     [](const fs::path& dir) {
         // The 20000 repeats are far above the 1000 scans that the message names as the limit.
         writeBytes(dir / "scans.jpg",
                    test::withLastScanRepeated(test::progressiveJpeg(64, 48), 20000));
     },
     "\"$P\" identify scans.jpg --scale 1 --time 2026-12-22T21:00",
     [](const Outcome& run, const fs::path&) -> std::string {
         const std::string status = statusIs(run, 2);
         return status.empty() ? expectIn(run.err,
                                          "not a readable JPEG file (the file has more "
                                          "than 1000 scans)",
                                          "stderr")
                               : status;
     }},
    {"a JPEG with its last 40 % missing is refused",
     [](const fs::path& dir) {
         const std::string whole = readAll(fs::path(URANUS_TEST_DATA_DIR) / "photos" / "debian" /
                                           "hubble_deep_field.jpg");
         // Multiplies before dividing, as the integer 6 / 10 would be 0. The start of the file
         // stays intact, so the damage is met only when reading reaches the cut.
         writeAll(dir / "cut.jpg", whole.substr(0, whole.size() * 6 / 10));
     },
     "\"$P\" identify cut.jpg --scale 1 --time 2026-12-22T21:00",
     [](const Outcome& run, const fs::path&) -> std::string {
         const std::string status = statusIs(run, 2);
         return status.empty() ? expectIn(run.err, "(Premature end of JPEG file)", "stderr")
                               : status;
     }},
    {"a PNG of 1.8 kB declaring a text chunk of 2 GB is refused in little memory",
     [](const fs::path& dir) {
         std::string png = readAll(fs::path(URANUS_TEST_DATA_DIR) / "photos" / "grey16.png");
         // After the signature and IHDR (8 + 25 bytes): a tEXt chunk of length 0x7fffffff.
         std::string chunk =
             std::string("\x7f\xff\xff\xff", 4) + "tEXtComment" + '\0' + std::string(1800, 'x');
         // Offset 33 is the end of IHDR, which must remain the first chunk of a PNG. The new chunk
         // declares 2147483647 bytes, but little more than 1800 are there; a reader that reserves
         // the declared length takes some 2 GB.
         png.insert(33, chunk);
         writeAll(dir / "text.png", png);
     },
     "\"$P\" identify text.png --scale 1 --time 2026-12-22T21:00",
     [](const Outcome& run, const fs::path&) -> std::string {
         if (const std::string peak = peakWithin(run, 64'000); !peak.empty())
             return peak;  // 2.1 GB without the limits
         const std::string status = statusIs(run, 2);
         return status.empty() ? expectIn(run.err, "text.png: not a readable PNG file", "stderr")
                               : status;
     }},
    {"a FIFO and /dev/zero are refused as photographs at once",
     [](const fs::path& dir) { ::mkfifo((dir / "fifo").c_str(), 0600); },
     "timeout 5 \"$P\" identify fifo --scale 1; echo \"status $?\"; "
     "timeout 5 \"$P\" identify /dev/zero --scale 1; echo \"status $?\"",
     [](const Outcome& run, const fs::path&) -> std::string {
         // Each program's status is echoed, because the shell's own would be that of the last
         // echo. A run stopped by its timeout would print 124.
         if (run.out != "status 2\nstatus 2\n")
             return "statuses: " + run.out;
         if (const std::string peak = peakWithin(run, 64'000); !peak.empty())
             return peak;  // 2 GiB read from /dev/zero before the refusal
         for (const char* said : {"cannot read fifo: it is not a regular file",
                                  "cannot read /dev/zero: it is not a regular file"})
             if (const std::string lack = expectIn(run.err, said, "stderr"); !lack.empty())
                 return lack;
         return "";
     }},
    {"FITS dates with Z, an offset, a leap second and 24:00 are read; others named",
     [](const fs::path& dir) {
         // The first four are the same instant: 23:00 at +02:00 and 16:00 at -0500 are both 21:00
         // UT, and 20:59:60 is the second after 20:59:59. 24:00 on the 21st is 0 h on the 22nd, JD
         // 2461396.5.
         const std::pair<const char*, const char*> dates[] = {
             {"z", "2026-12-22T21:00:00Z"},        {"offset", "2026-12-22T23:00:00+02:00"},
             {"west", "2026-12-22T16:00:00-0500"}, {"leap", "2026-12-22T20:59:60"},
             {"midnight", "2026-12-21T24:00:00"},  {"bad", "2026-12-22T25:00:00"}};
         // The names here must match the list in the command's loop, which writes z.json beside
         // z.fits and so on.
         for (const auto& [name, date] : dates)
             writeAll(dir / (std::string(name) + ".fits"),
                      smallFits({"DATE-OBS= '" + std::string(date) + "'"}));
     },
     "for f in z offset west leap midnight bad; do \"$P\" identify $f.fits --scale 1 --json "
     "> $f.json; done",
     [](const Outcome& run, const fs::path& dir) -> std::string {
         const std::pair<const char*, double> instants[] = {{"z", 2461397.375},
                                                            {"offset", 2461397.375},
                                                            {"west", 2461397.375},
                                                            {"leap", 2461397.375},
                                                            {"midnight", 2461396.5}};
         for (const auto& [name, expected] : instants) {
             const double jd = instantIn(readAll(dir / (std::string(name) + ".json")));
             // 1e-8 day is a little under a millisecond. Written as "not less than" so that the
             // NaN from instantIn, when the key is absent, fails as well.
             if (!(std::fabs(jd - expected) < 1e-8))
                 return std::string(name) + ": instant " + std::to_string(jd);
         }
         return expectIn(run.err,
                         "bad.fits: DATE-OBS '2026-12-22T25:00:00' is not a date and "
                         "time of the form YYYY-MM-DDThh:mm:ss[.sss]",
                         "stderr");
     }},
    {"--out never names the photograph: itself, through a link, or a hard link",
     [](const fs::path& dir) {
         copyPhoto(dir, "sky.fits", "photo.fits");
         fs::create_symlink("photo.fits", dir / "link.png");
         fs::create_hard_link(dir / "photo.fits", dir / "other.png");
     },
     "for out in photo.fits link.png other.png ./photo.fits; do "
     "\"$P\" identify photo.fits --scale 1 --out $out; echo \"status $?\"; done",
     [](const Outcome& run, const fs::path& dir) -> std::string {
         // Compared with the untouched original in the test data, so a change of a single byte by
         // one of the four runs is found.
         if (readAll(dir / "photo.fits") !=
             readAll(fs::path(URANUS_TEST_DATA_DIR) / "photos" / "sky.fits"))
             return "the photograph was written over";
         if (!fs::is_symlink(dir / "link.png"))
             return "the link was replaced";
         // The four names reach the same file in different ways, so comparing the texts of the two
         // paths would catch just the first.
         if (run.out != "status 2\nstatus 2\nstatus 2\nstatus 2\n")
             return "statuses: " + run.out;
         return expectIn(run.err, "--out: 'link.png' is the photograph photo.fits itself",
                         "stderr");
     }},
    {"ephemeris --site refuses instants where the site's sky is not trusted",
     [](const fs::path&) {},
     "\"$P\" ephemeris --site 52,4 --date 2026-12-22T21:00 --step-hours 1e8 --count 2",
     [](const Outcome& run, const fs::path&) -> std::string {
         // 1e8 hours are about 4.17 million days or 11400 years: the first instant, in 2026, is
         // within the range and the second, past the year 13000, is not.
         if (run.status != 2)
             return "status " + std::to_string(run.status) + " instead of 2";
         return expectIn(run.err, "within the years -8000 to 11000", "stderr");
     }},
    {"tonight --csv puts the T where the date ends in the year 10000 and -1000",
     [](const fs::path&) {},
     "\"$P\" tonight --no-config --site 52,4 --date 10000-12-22 --csv; "
     "\"$P\" tonight --no-config --site 52,4 --date -1000-12-22 --csv",
     [](const Outcome& run, const fs::path&) -> std::string {
         // Both dates have 11 characters, one for its five-digit year and the other for its sign,
         // so a T put after the tenth character would split the day. The commas make the match
         // cover the whole field.
         const std::string late = expectIn(run.out, ",10000-12-22T15:58:09Z,", "stdout");
         return late.empty() ? expectIn(run.out, ",-1000-12-22T15:37:27Z,", "stdout") : late;
     }},
    {"tonight --local with a zone abbreviation of 78 letters prints it whole",
     [](const fs::path&) {},
     "TZ=ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ-3 "
     "\"$P\" tonight --no-config --site 52,4 --date 2026-12-22 --local",
     [](const Outcome& run, const fs::path&) -> std::string {
         // In a POSIX TZ string the sign counts west of Greenwich, so -3 is three hours ahead:
         // 15:35 UTC becomes 18:35. The newline after the name shows that nothing is cut off or
         // added.
         return expectIn(run.out,
                         "2026-12-22 18:35 ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ"
                         "ABCDEFGHIJKLMNOPQRSTUVWXYZ\n",
                         "stdout");
     }},
    {"tonight --local --csv writes an offset of 24 hours in full", [](const fs::path&) {},
     "TZ=XYZ-24 \"$P\" tonight --no-config --site 52,4 --date 2026-12-22 --local --csv",
     [](const Outcome& run, const fs::path&) -> std::string {
         // A zone 24 hours ahead keeps the time of day and moves the date from the 22nd to the
         // 23rd; the offset needs its two digits of hours in full.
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
         // Doubles near 1e300 lie far more than 360 apart, so adding 180 to such an angle leaves
         // it unchanged; the screen has to say south all the same.
         return expectIn(readAll(dir / "screen.txt"), "SOUTH IS UP", "the screen");
     }},
    {"--rotate 359.96 is not PA 360.0",
     [](const fs::path& dir) { writeAll(dir / "script.txt", chartScript); },
     "\"$P\" --start 2026-12-22T21:00 --rotate 359.96 --headless script.txt",
     [](const Outcome& run, const fs::path& dir) -> std::string {
         if (run.status != 0)
             return "status " + std::to_string(run.status) + ": " + run.err;
         // To one decimal 359.96 rounds to 360.0, which is the same direction as 0.0 and must be
         // written so.
         return expectIn(readAll(dir / "screen.txt"), "PA 0.0 IS UP", "the screen");
     }},
    {"--star-limit 1e308 fits the panel",
     [](const fs::path& dir) { writeAll(dir / "script.txt", chartScript); },
     "\"$P\" --start 2026-12-22T21:00 --stars --star-limit 1e308 --headless script.txt",
     [](const Outcome& run, const fs::path& dir) -> std::string {
         if (run.status != 0)
             return "status " + std::to_string(run.status) + ": " + run.err;
         // Written out in full, 1e308 has 309 digits. The check asks that the words before the
         // limit are still on the screen.
         return expectIn(readAll(dir / "screen.txt"), "to mag ", "the screen");
     }},
};

// Runs one command in the folder and collects its status, output and peak memory. It forks and
// waits itself rather than calling system(), because wait4 also returns the resource use of that
// one child.
Outcome runIn(const fs::path& dir, const std::string& command) {
    // P and XDG_CONFIG_HOME are set for timeout and inherited by the inner shell, which expands
    // $P. The paths stand in single quotes and must not contain one. Standard input is /dev/null,
    // so a program that reads it meets the end at once.
    const std::string line = "cd '" + dir.string() + "' && P='" + program() +
                             "' XDG_CONFIG_HOME='" + (dir / "config").string() +
                             "' timeout 20 sh -c '" + command + "' >stdout.txt 2>stderr.txt" +
                             " </dev/null";
    Outcome run;
    // The shell's resource use, once it has ended, includes that of the processes it waited for.
    int raw = -1;
    const pid_t child = ::fork();
    // If the shell cannot be started, _exit ends the child without going on with the test's code
    // or flushing buffers copied from the parent; 127 is the status shells use for a command not
    // found.
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    struct rusage usage {};
    if (child > 0 && ::wait4(child, &raw, 0, &usage) == child)
        run.peakKilobytes = usage.ru_maxrss;
    // A timeout arrives here as the normal exit status 124. If fork or wait4 failed, raw is still
    // -1, which on Linux reads as signal 127 and gives 255, a status no row accepts.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.out = readAll(dir / "stdout.txt");
    run.err = readAll(dir / "stderr.txt");
    // Removed before the check, so that the folder holds just what the row prepared and what its
    // command wrote.
    fs::remove(dir / "stdout.txt");
    fs::remove(dir / "stderr.txt");
    return run;
}

TEST(HostileInput, EachReproducerRunsSoundly) {
    // The process number keeps two test runs at the same time out of each other's folders.
    const fs::path base =
        fs::temp_directory_path() / ("uranus-hostile-" + std::to_string(::getpid()));
    int row = 0;
    for (const Reproducer& r : reproducers) {
        // Counted up before use, so the first folder is "1" and its name agrees with the row
        // number in the message.
        const fs::path dir = base / std::to_string(++row);
        // Clears what an earlier process with the same number may have left, as a row relies on an
        // empty folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
        r.prepare(dir);
        const Outcome run = runIn(dir, r.command);
        // EXPECT rather than ASSERT, so that a failing row is reported and the following ones
        // still run.
        EXPECT_EQ(r.check(run, dir), "") << "row " << row << ": " << r.fault;
    }
    // The folders go even when rows have failed, so the message of a check has to carry what is
    // needed to understand it.
    fs::remove_all(base);
}

}  // namespace
}  // namespace uf
