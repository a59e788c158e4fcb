// The eyepiece menu of an observer with equipment: their eyepieces with the Barlow first, the
// built-in ones after, the telescope row choosing among their telescopes, and a choice that
// opens the field; without equipment the menu is the built-in one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/program_run.h"

namespace {

namespace fs = std::filesystem;

class EquipmentMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = program_run::freshTestFolder("uranus-equipment-menu-");
        fs::create_directories(dir_ / "settings" / "uranus-finder");
        std::ofstream(dir_ / "settings" / "uranus-finder" / "config.toml")
            << "default_barlow = \"2x\"\n"
               "[[telescope]]\nname = \"C8\"\nfocal_length_mm = 2032\naperture_mm = 203.2\n"
               "[[telescope]]\nname = \"Dob 16\"\nfocal_length_mm = 1800\naperture_mm = 406\n"
               "[[eyepiece]]\nname = \"Plossl 26mm\"\nfocal_length_mm = 26\n"
               "apparent_field_deg = 52\n"
               "[[eyepiece]]\nname = \"Ethos 8mm\"\nfocal_length_mm = 8\n"
               "apparent_field_deg = 100\nfield_stop_mm = 13.9\n"
               "[[barlow]]\nname = \"2x\"\nfactor = 2\n";
    }
    void TearDown() override { fs::remove_all(dir_); }
    program_run::RunResult run(const std::string& script, const std::string& options) const {
        std::ofstream(dir_ / "script.txt") << script;
        return program_run::runProgram(
            dir_, options + " --start 2026-12-22T21:00 --step-hours 0 --headless script.txt",
            "XDG_CONFIG_HOME='" + (dir_ / "settings").string() + "'");
    }
    std::string row(const char* file, int row) const {
        std::istringstream text(program_run::readFile(dir_ / file));
        std::string line;
        for (int r = 1; r <= row && std::getline(text, line); ++r) {
        }
        return line;
    }
    // The side panel's 22 columns of the row.
    std::string panel(const char* file, int r) const { return row(file, r).substr(0, 22); }
    fs::path dir_;
};

TEST_F(EquipmentMenu, OwnEyepiecesFirstAndTheTelescopesInTurn) {
    const auto r =
        run("idle 1\nkey E\ntext menu.txt\nkey T\ntext c8.txt\nkey T\ntext dob.txt\n"
            "key B\nidle 1\ntext chosen.txt\n",
            "");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(panel("menu.txt", 10), "<A> Plossl 26mm + 2x  ");
    EXPECT_EQ(panel("menu.txt", 11), "<B> Ethos 8mm + 2x    ");
    EXPECT_EQ(panel("menu.txt", 12), "<C> Ortho 4mm         ");  // the built-in ones after them
    EXPECT_EQ(panel("menu.txt", 28), "<S> Zoom 7mm          ");
    EXPECT_EQ(panel("menu.txt", 29), "<T> Telescope 2032mm  ");
    EXPECT_EQ(panel("c8.txt", 29), "<T> C8 2032mm         ");
    EXPECT_EQ(panel("dob.txt", 29), "<T> Dob 16 1800mm     ");
    // The Ethos with the Barlow in the Dobsonian: 450x, its field stop of 13.9 mm over 3600 mm
    // 13'16", exit pupil 0.9 mm, and the limits of 406 mm.
    EXPECT_EQ(panel("chosen.txt", 18), "Ethos 8mm + 2x 450x   ");
    EXPECT_EQ(panel("chosen.txt", 19), "FOV 13'16\" PUPIL 0.9MM");
    EXPECT_EQ(panel("chosen.txt", 20), "LIM 16.3  DAWES 0.29\" ");
    EXPECT_NE(row("chosen.txt", 2).find("GRID SIZE: 132.7"), std::string::npos)
        << row("chosen.txt", 2);
}

TEST_F(EquipmentMenu, WithoutEquipmentTheBuiltInMenu) {
    const auto r = run("idle 1\nkey E\ntext menu.txt\n", "--no-config");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(panel("menu.txt", 10), "<A> Ortho 4mm         ");
    EXPECT_EQ(panel("menu.txt", 29), "<T> Objective FL      ");
}

}  // namespace
