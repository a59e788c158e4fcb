// The settings file: where it is, what it may hold, the line of each problem, the file
// --write-config writes, and the command line over the file.
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace uf {
namespace {

namespace fs = std::filesystem;

// Checks where the settings file lies, how it is read and written, how command-line settings are
// laid over it, and which sites are accepted. Tests that need real files use this fixture, which
// makes a fresh temporary folder before each one and removes it afterwards. Its path_ names a file
// that does not exist until write() or writeSettingsFile creates it. Reading reports its outcome
// as a SettingsFileRead and puts the wording in a string, while the tests of paths, overlays and
// sites work on values alone.
class SettingsFile : public ::testing::Test {
  protected:
    // mkdtemp replaces the six X characters in place, so it needs the writable buffer of pattern,
    // and the folder's name may be taken from pattern after the call alone. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "uranus-settings-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        path_ = (folder_ / "config.toml").string();
    }
    // Removes the folder with all it holds, including the nested folders that a test had the
    // writer create.
    void TearDown() override { fs::remove_all(folder_); }
    // Replaces any earlier content. The stream is a temporary that closes at the end of the
    // statement, so the text is on file before the next read.
    void write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    fs::path folder_;
    std::string path_;
};

// The values of the two environment variables come in as arguments, so the cases need not change
// the environment of the process; nullptr stands for a variable that is not set.
TEST(SettingsFilePath, XdgConfigHomeThenHome) {
    EXPECT_EQ(settingsFilePath("/x/conf", "/home/u"), "/x/conf/uranus-finder/config.toml");
    EXPECT_EQ(settingsFilePath(nullptr, "/home/u"), "/home/u/.config/uranus-finder/config.toml");
    // Empty or relative: not a place, as the XDG base directories have it.
    EXPECT_EQ(settingsFilePath("", "/home/u"), "/home/u/.config/uranus-finder/config.toml");
    EXPECT_EQ(settingsFilePath("conf", "/home/u"), "/home/u/.config/uranus-finder/config.toml");
    // With neither place usable the result is an empty path, not a relative one that would depend
    // on the current folder.
    EXPECT_EQ(settingsFilePath(nullptr, nullptr), "");
    EXPECT_EQ(settingsFilePath("", ""), "");
}

TEST_F(SettingsFile, ReadsEveryKey) {
    write(
        "# all of them\n"
        "mirror = true\n"
        "south_up = true\n"
        "rotate = 30  # whole numbers are numbers too\n"
        "night = true\n"
        "window_scale = 3\n"
        "rate = 25\n"
        "precise = true\n"
        "stars = \"extra/field.csv\"\n"
        "star_limit = 12.5\n"
        "site = \"52.1,-4.3,12\"\n"
        "focal_length_mm = 1250.5\n");
    Settings s;
    std::string problem;
    ASSERT_EQ(readSettingsFile(path_, s, problem), SettingsFileRead::read) << problem;
    EXPECT_EQ(s.mirror, true);
    EXPECT_EQ(s.southUp, true);
    EXPECT_EQ(s.rotate, 30.0);
    EXPECT_EQ(s.night, true);
    EXPECT_EQ(s.windowScale, 3);
    EXPECT_EQ(s.rate, 25);
    EXPECT_EQ(s.precise, true);
    // A string under stars sets two fields: stars itself becomes true and starFile gets the name.
    // The plain true read further down sets the first and leaves the second empty.
    EXPECT_EQ(s.stars, true);
    EXPECT_EQ(s.starFile, (folder_ / "extra" / "field.csv").string());  // from the file's folder
    EXPECT_EQ(s.starLimit, 12.5);
    EXPECT_EQ(s.site, "52.1,-4.3,12");
    EXPECT_EQ(s.focalLength, 1250.5);

    write("stars = true\nrotate = -12.25\n");
    // Starts from empty settings again, so that the checks for unset fields below cannot be met or
    // spoiled by values of the first read.
    s = Settings{};
    ASSERT_EQ(readSettingsFile(path_, s, problem), SettingsFileRead::read) << problem;
    EXPECT_EQ(s.stars, true);
    EXPECT_FALSE(s.starFile.has_value());
    EXPECT_EQ(s.rotate, -12.25);
    EXPECT_FALSE(s.mirror.has_value());  // what the file does not hold stays unset
}

TEST_F(SettingsFile, ProblemsNameTheFileTheLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        int line;
        const char* problem;
    };
    // The type in the file matters as well as the value: 2.0 is refused for window_scale because
    // TOML reads it as a float, although rotate takes a whole number where a float would do.
    // Limits are tried just outside, 17 for a scale of 1 to 16 and 0 for a rate from 1. The last
    // two rows are faults of the TOML itself, and they must carry path and line in the same form
    // as the others.
    const Case cases[] = {
        {"mirror = true\n\nmirrror = true\n", 3, "unknown key 'mirrror'"},
        {"[window]\nscale = 2\n", 1, "unknown key 'window'"},
        {"night = 1\n", 1, "night must be true or false"},
        {"mirror = true\nrotate = nan\n", 2, "rotate must be a finite number of degrees"},
        {"rotate = \"north\"\n", 1, "rotate must be a finite number of degrees"},
        {"window_scale = 17\n", 1, "window_scale must be a whole number from 1 to 16"},
        {"window_scale = 2.0\n", 1, "window_scale must be a whole number from 1 to 16"},
        {"rate = 0\n", 1, "rate must be a whole number from 1 to 10000"},
        {"stars = \"\"\n", 1, "stars must be true, false or the name of a CSV file"},
        {"star_limit = inf\n", 1, "star_limit must be a finite magnitude"},
        {"site = \"91,0\"\n", 1, "site \"91,0\" has a latitude outside -90 to 90 degrees"},
        {"site = \"1,2,3,4\"\n", 1, "is not LAT,LON or LAT,LON,HEIGHT_M"},
        {"site = 52\n", 1, "site must be a string"},
        {"focal_length_mm = 0\n", 1, "focal_length_mm must be a focal length from 1 to 1000000"},
        {"# a comment\nmirror = true\nmirror = false\n", 3, "cannot redefine"},
        {"rate = \n", 1, "expected value"},
    };
    // The file is written anew for each case, while the settings start empty, so no case sees the
    // result of another.
    for (const Case& c : cases) {
        write(c.text);
        Settings s;
        std::string problem;
        EXPECT_EQ(readSettingsFile(path_, s, problem), SettingsFileRead::bad) << c.text;
        const std::string place = path_ + ":" + std::to_string(c.line) + ": ";
        EXPECT_EQ(problem.rfind(place, 0), 0u) << c.text << ": " << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << ": " << problem;
        EXPECT_FALSE(s.mirror.has_value()) << c.text;  // nothing of a bad file is taken
    }
}

TEST_F(SettingsFile, NoFileIsNoSettingsAndAFolderCannotBeRead) {
    Settings s;
    std::string problem;
    // A file that is not there has an outcome of its own, apart from bad, so a caller can go on
    // with the defaults without reporting a problem.
    EXPECT_EQ(readSettingsFile(path_, s, problem), SettingsFileRead::absent);
    fs::create_directory(path_);
    EXPECT_EQ(readSettingsFile(path_, s, problem), SettingsFileRead::bad);
    // The whole message is compared here; it names no line, since no text was read.
    EXPECT_EQ(problem, "cannot read " + path_ + ": it is a folder");
}

TEST_F(SettingsFile, WrittenFileReadsBackTheSameSettings) {
    Settings all;
    all.mirror = true;
    all.southUp = false;
    // The numbers are compared exactly after the round trip, so the writer must put down enough
    // digits to get the same double back. 0.1 has no exact binary form, -1.5e-300 needs an
    // exponent, and the focal length below has 17 significant digits.
    all.rotate = 0.1;
    all.night = true;
    all.windowScale = 16;
    all.rate = 10000;
    all.precise = true;
    all.stars = true;
    // Quotes, backslash and tab must be escaped in a TOML string and undone on reading. The name
    // is absolute, so the reader has no folder to put in front and it must come back unchanged.
    all.starFile = std::string("/stars/with \"quotes\" and \\ back\tslash.csv");
    all.starLimit = -1.5e-300;
    all.site = "-33.9,151.2";
    all.focalLength = 1234.5678901234567;
    // Neither 'new' nor 'folder' exists yet, so the writer has to create both before it can write
    // the file.
    const std::string nested = (folder_ / "new" / "folder" / "config.toml").string();
    std::string problem;
    ASSERT_TRUE(writeSettingsFile(nested, all, problem)) << problem;
    Settings back;
    ASSERT_EQ(readSettingsFile(nested, back, problem), SettingsFileRead::read) << problem;
    EXPECT_EQ(back.mirror, all.mirror);
    EXPECT_EQ(back.southUp, all.southUp);
    EXPECT_EQ(back.rotate, all.rotate);
    EXPECT_EQ(back.night, all.night);
    EXPECT_EQ(back.windowScale, all.windowScale);
    EXPECT_EQ(back.rate, all.rate);
    EXPECT_EQ(back.precise, all.precise);
    EXPECT_EQ(back.stars, all.stars);
    EXPECT_EQ(back.starFile, all.starFile);
    EXPECT_EQ(back.starLimit, all.starLimit);
    EXPECT_EQ(back.site, all.site);
    EXPECT_EQ(back.focalLength, all.focalLength);

    // Nothing set: the defaults, and the keys without one commented out with an example.
    const std::string text = settingsFileText(Settings{});
    // The line breaks at both ends of each pattern tie it to a full line. Without the first, 'rate
    // = 60' would also be found in a line where it is commented out.
    for (const char* line :
         {"\nmirror = false\n", "\nsouth_up = false\n", "\nrotate = 0.0\n", "\nnight = false\n",
          "\n# window_scale = 2\n", "\nrate = 60\n", "\nprecise = false\n", "\nstars = false\n",
          "\nstar_limit = 17.0\n", "\n# site = \"52.0,4.4,0\"\n", "\nfocal_length_mm = 2032.0\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Each key is explained in a comment that names its option.
    for (const SettingRow& key : settingRows) {
        // Rows without an option have no name to look for, and are passed over.
        if (!key.option.empty()) {
            EXPECT_NE(std::string(key.comment).find(key.option), std::string::npos) << key.key;
        }
    }
    ASSERT_TRUE(writeSettingsFile(path_, Settings{}, problem)) << problem;
    // Clears what the first round trip left, so the unset fields checked below are the doing of
    // this file.
    back = Settings{};
    ASSERT_EQ(readSettingsFile(path_, back, problem), SettingsFileRead::read) << problem;
    // Defaults that were written come back as set values, so rotate now holds 0.0 and is no longer
    // empty. The keys written as comments, window_scale and site, stay unset.
    EXPECT_EQ(back.rotate, 0.0);
    EXPECT_EQ(back.focalLength, 2032.0);
    EXPECT_FALSE(back.windowScale.has_value());
    EXPECT_FALSE(back.site.has_value());
}

TEST_F(SettingsFile, LabelsAndZenithUpAreKeysOfTheirOwn) {
    write("labels = true\nzenith_up = true\n");
    Settings s;
    std::string problem;
    ASSERT_EQ(readSettingsFile(path_, s, problem), SettingsFileRead::read) << problem;
    EXPECT_EQ(s.labels, true);
    EXPECT_EQ(s.zenithUp, true);
    // A number is refused although 1 could pass for true, and the problem must name this key.
    write("zenith_up = 1\n");
    EXPECT_EQ(readSettingsFile(path_, s, problem), SettingsFileRead::bad);
    EXPECT_NE(problem.find("zenith_up must be true or false"), std::string::npos) << problem;
    // Written with their defaults, and read back.
    const std::string text = settingsFileText(Settings{});
    EXPECT_NE(text.find("\nlabels = false\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nzenith_up = false\n"), std::string::npos) << text;
    Settings both;
    both.labels = true;
    both.zenithUp = true;
    ASSERT_TRUE(writeSettingsFile(path_, both, problem)) << problem;
    Settings back;
    ASSERT_EQ(readSettingsFile(path_, back, problem), SettingsFileRead::read) << problem;
    EXPECT_EQ(back.labels, true);
    EXPECT_EQ(back.zenithUp, true);
}

TEST_F(SettingsFile, WriteThatCannotBeDoneSaysWhy) {
    write("mirror = true\n");
    // Treats the file just written as if it were a folder, so the folders above the target cannot
    // be made. This needs the write() before it: without a file there, the writer could create the
    // whole path.
    const std::string underAFile = path_ + "/uranus-finder/config.toml";
    std::string problem;
    EXPECT_FALSE(writeSettingsFile(underAFile, Settings{}, problem));
    // Checks the fixed beginning with the full target path and leaves open the reason that follows
    // the colon.
    EXPECT_EQ(problem.rfind("cannot write " + underAFile + ": ", 0), 0u) << problem;
}

TEST(SettingsOverlay, TheCommandLineOverTheFile) {
    Settings file;
    file.mirror = true;
    file.rotate = 90;
    file.rate = 30;
    file.stars = true;
    file.starFile = "/a.csv";
    file.focalLength = 1000;
    Settings commandLine;
    // Zero is a given value here, not a missing one: it must win over the file's 90, so the
    // overlay has to go by whether a field is set and not by whether it is zero.
    commandLine.rotate = 0;
    commandLine.night = true;
    commandLine.stars = true;  // --stars without a file
    const Settings s = overlaid(file, commandLine);
    EXPECT_EQ(s.mirror, true);
    EXPECT_EQ(s.rotate, 0.0);
    EXPECT_EQ(s.night, true);
    EXPECT_EQ(s.rate, 30);
    EXPECT_EQ(s.stars, true);
    // The two star fields are overlaid as a pair. The command line sets stars without a file, so
    // '/a.csv' must go too; taking each field by itself would bring the file's catalogue back.
    EXPECT_FALSE(s.starFile.has_value());
    EXPECT_EQ(s.focalLength, 1000.0);
    // A field set on neither side stays unset, so the overlay adds no defaults.
    EXPECT_FALSE(s.windowScale.has_value());
}

TEST(SettingsSite, LatitudeLongitudeAndHeight) {
    EXPECT_EQ(siteProblem("52.1,4.3"), "");
    // An empty answer means a good site. The limits themselves are allowed, here latitude -90 and
    // longitude 360, and the height is an optional third number.
    EXPECT_EQ(siteProblem("-90,360,8848"), "");
    EXPECT_NE(siteProblem("52.1"), "");
    EXPECT_NE(siteProblem("52.1,"), "");
    EXPECT_NE(siteProblem("52.1,4.3,x"), "");
    EXPECT_NE(siteProblem("52.1,-181"), "");
    // Comparisons with nan are false, so a check that merely asks whether a value lies below or
    // above the limits would let it through; it has to be refused explicitly or by asking whether
    // it lies inside.
    EXPECT_NE(siteProblem("nan,0"), "");
}

}  // namespace
}  // namespace uf
