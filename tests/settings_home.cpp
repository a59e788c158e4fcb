// The tests run with a settings folder of their own, so that none reads the settings file of
// the user who runs them: XDG_CONFIG_HOME names an empty folder made for the run, in this process
// and in every program it starts. A test that wants a settings file gives its own folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

class SettingsHome : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "uranus-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ASSERT_EQ(setenv("XDG_CONFIG_HOME", folder_.c_str(), 1), 0);
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

  private:
    std::string folder_;
};

[[maybe_unused]] ::testing::Environment* const settingsHome =
    ::testing::AddGlobalTestEnvironment(new SettingsHome);

}  // namespace
