// The equipment tables of the settings file: read, refused with their line, kept by a written
// file, and chosen by name or by an ad-hoc value.
#include <gtest/gtest.h>

#include <string>

#include "settings/equipment.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

namespace uf {
namespace {

// Checks the settings parser, the settings writer and the choice of equipment on text held in
// memory. The usual path runs from a shared sample through parsed() into a Settings, whose fields
// a test then changes as command-line options would, before handing it to settingsFileText or
// chooseEquipment. Refusals come back as text: parseSettingsText fills a string and returns false,
// while chooseEquipment returns the problem itself, with an empty string for success. The path
// below is handed to the parser so that its problems can begin with it.
const std::string path = "/home/observer/.config/uranus-finder/config.toml";

// The tests lean on the layout of this sample. The plain keys stand before the first table, since
// TOML would count a later one as part of the table above it. The line '# my telescopes' marks
// where the written-file test cuts off the tail, and the order of the tables gives the indices
// used below. One eyepiece has a field stop and the other has none, so both cases are read.
const char* const equipmentFile =
    "mirror = true\n"
    "default_telescope = \"C8\"\n"
    "seeing_arcsec = 3\n"
    "\n"
    "# my telescopes\n"
    "[[telescope]]\n"
    "name = \"C8\"\n"
    "focal_length_mm = 2032\n"
    "aperture_mm = 203.2\n"
    "mirror = true\n"
    "\n"
    "[[telescope]]\n"
    "name = \"Dob\"   # the big one\n"
    "focal_length_mm = 1800\n"
    "aperture_mm = 400\n"
    "zenith_up = true\n"
    "\n"
    "[[eyepiece]]\n"
    "name = \"Plossl 26\"\n"
    "focal_length_mm = 26\n"
    "apparent_field_deg = 50\n"
    "\n"
    "[[eyepiece]]\n"
    "name = \"Pan 24\"\n"
    "focal_length_mm = 24\n"
    "apparent_field_deg = 68\n"
    "field_stop_mm = 27\n"
    "\n"
    "[[barlow]]\n"
    "name = \"Reducer\"\n"
    "factor = 0.63\n"
    "\n"
    "[[camera]]\n"
    "name = \"ASI183\"\n"
    "width_px = 5496\n"
    "height_px = 3672\n"
    "pixel_um = 2.4\n"
    "binning = 2\n"
    "rotation_deg = 37\n";

// Uses EXPECT_TRUE because the fatal ASSERT macros cannot stand in a function that returns a
// value. After a failed parse the caller therefore goes on with whatever settings holds, and the
// parser's problem is in the test output.
Settings parsed(const std::string& text) {
    Settings settings;
    std::string problem;
    EXPECT_TRUE(parseSettingsText(text, path, settings, problem)) << problem;
    return settings;
}

TEST(EquipmentSettings, TablesRead) {
    const Settings s = parsed(equipmentFile);
    // The sizes are asserted before any element is used, as indexing past the end of a vector is
    // undefined and could end the whole run.
    ASSERT_EQ(s.equipment.telescopes.size(), 2u);
    EXPECT_EQ(s.equipment.telescopes[0].name, "C8");
    EXPECT_EQ(s.equipment.telescopes[0].apertureMm, 203.2);
    EXPECT_TRUE(s.equipment.telescopes[0].mirror);
    // The C8 table says nothing of south_up, so this covers a key left out, where zenithUp of the
    // second telescope covers one that is given.
    EXPECT_FALSE(s.equipment.telescopes[0].southUp);
    EXPECT_TRUE(s.equipment.telescopes[1].zenithUp);
    ASSERT_EQ(s.equipment.eyepieces.size(), 2u);
    EXPECT_FALSE(s.equipment.eyepieces[0].fieldStopMm.has_value());
    EXPECT_EQ(s.equipment.eyepieces[1].fieldStopMm, 27.0);
    ASSERT_EQ(s.equipment.barlows.size(), 1u);
    EXPECT_EQ(s.equipment.barlows[0].factor, 0.63);
    ASSERT_EQ(s.equipment.cameras.size(), 1u);
    EXPECT_EQ(s.equipment.cameras[0].widthPx, 5496);
    EXPECT_EQ(s.equipment.cameras[0].binning, 2);
    EXPECT_EQ(s.equipment.cameras[0].rotationDeg, 37.0);
    EXPECT_EQ(s.telescope, "C8");
    EXPECT_EQ(s.seeing, 3.0);
    // Compared with true on purpose: the setting is an optional, and testing it as a condition
    // would also pass for a value of false that is present.
    EXPECT_EQ(s.mirror, true);
}

TEST(EquipmentSettings, WrittenFileKeepsTheTablesAsTheyAre) {
    Settings s = parsed(equipmentFile);
    // Changes a plain key and no table, so the writer has something new to put down while the
    // tables should stay untouched.
    s.rotate = 30;  // as a --write-config --rotate 30 would
    const std::string written = settingsFileText(s);
    // The tables, their comments included, end the file as they were.
    const std::string tables =
        std::string(equipmentFile).substr(std::string(equipmentFile).find("# my telescopes"));
    // Guards the subtraction in the next check: with a shorter text the unsigned difference would
    // wrap round and substr would throw.
    ASSERT_GE(written.size(), tables.size());
    // Compares the tail character by character, so the spacing and remarks such as '# the big one'
    // count as well as the values.
    EXPECT_EQ(written.substr(written.size() - tables.size()), tables);
    const Settings again = parsed(written);
    EXPECT_TRUE(sameEquipment(again.equipment, s.equipment));
    EXPECT_EQ(again.rotate, 30.0);
    EXPECT_EQ(again.telescope, "C8");
    // Tables given inline are written from their records, and read back the same.
    const Settings inlined =
        parsed("barlow = [{name = \"2x\", factor = 2}, {name = \"3x\", factor = 3}]\n");
    const Settings back = parsed(settingsFileText(inlined));
    EXPECT_TRUE(sameEquipment(back.equipment, inlined.equipment));
    // Two empty lists would also be the same equipment, so the count shows that the barlows really
    // came through both passes.
    ASSERT_EQ(back.equipment.barlows.size(), 2u);
    // A file without tables is written as before, without any.
    EXPECT_EQ(settingsFileText(Settings{}).find("\n[["), std::string::npos);
}

TEST(EquipmentSettings, BadTablesAreRefusedWithTheirLine) {
    // The line counts from 1 within text, and problem is a fragment that the message must contain,
    // not the whole message.
    struct Case {
        const char* text;
        int line;
        const char* problem;
    };
    const Case cases[] = {
        {"[[telescope]]\nname = \"C8\"\nfocal_length_mm = 2032\naperture_mm = -203\n", 4,
         "telescope 'C8': aperture_mm must be a number above 0"},
        {"[[telescope]]\nname = \"C8\"\nfocal_length_mm = 0\naperture_mm = 203\n", 3,
         "focal_length_mm must be a number above 0"},
        {"[[eyepiece]]\nname = \"E\"\nfocal_length_mm = nan\napparent_field_deg = 50\n", 3,
         "eyepiece 'E': focal_length_mm must be a number above 0"},
        {"[[eyepiece]]\nname = \"E\"\nfocal_length_mm = 9\napparent_field_deg = inf\n", 4,
         "apparent_field_deg must be a number above 0"},
        {"[[eyepiece]]\nname = \"E\"\nfocal_length_mm = 9\napparent_field_deg = 50\nfov = 3\n", 5,
         "eyepiece 'E': unknown key 'fov'"},
        {"[[barlow]]\nname = \"B\"\nfactor = 2\n\n[[barlow]]\nname = \"B\"\nfactor = 3\n", 6,
         "barlow 'B': a second barlow of this name"},
        {"[[barlow]]\nfactor = 2\n", 1, "[[barlow]]: no name"},
        {"[[barlow]]\nname = \"\"\nfactor = 2\n", 2, "name must be a string that is not empty"},
        {"[[camera]]\nname = \"C\"\nwidth_px = 100.5\nheight_px = 10\npixel_um = 3\n", 3,
         "width_px must be a whole number from 1 to 1000000"},
        {"[[camera]]\nname = \"C\"\nwidth_px = 100\nheight_px = 10\npixel_um = 3\nbinning = 0\n", 6,
         "binning must be a whole number"},
        {"[[camera]]\nname = \"C\"\nwidth_px = 100\nheight_px = 10\n", 1, "no pixel_um"},
        {"[[camera]]\nname = \"C\"\nwidth_px = 100\nheight_px = 10\npixel_um = 3\n"
         "rotation_deg = nan\n",
         6, "rotation_deg must be a finite number of degrees"},
        {"[[telescope]]\nname = \"T\"\nfocal_length_mm = 1\naperture_mm = 1\nmirror = 1\n", 5,
         "mirror must be true or false"},
        {"telescope = \"C8\"\n", 1, "telescope must be [[telescope]] tables"},
        {"default_eyepiece = 26\n", 1, "default_eyepiece must be the name of a [[eyepiece]] table"},
        {"seeing_arcsec = 0\n", 1, "seeing_arcsec must be from 0.1 to 60 arc seconds"},
    };
    for (const Case& c : cases) {
        Settings s;
        std::string problem;
        EXPECT_FALSE(parseSettingsText(c.text, path, s, problem)) << c.text;
        const std::string place = path + ":" + std::to_string(c.line) + ": ";
        // With a start position of 0, rfind can match at the very beginning alone, so this asks
        // whether the problem starts with path, line and colon, such as ':4: ' after the path for
        // the first case.
        EXPECT_EQ(problem.rfind(place, 0), 0u) << c.text << ": " << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << ": " << problem;
    }
}

TEST(EquipmentSettings, ChosenByNameOrByValue) {
    Settings s = parsed(equipmentFile);
    // One choice is reused for all the calls below, so each call must also clear what the former
    // one left; the last call, with nothing chosen, depends on that.
    EquipmentChoice choice;
    ASSERT_EQ(chooseEquipment(s, choice), "");
    ASSERT_TRUE(choice.telescope);
    // A telescope that comes from default_telescope counts as chosen, just like one named on the
    // command line.
    EXPECT_TRUE(choice.telescopeChosen);
    EXPECT_EQ(choice.telescope->name, "C8");  // default_telescope
    EXPECT_FALSE(choice.eyepiece);
    EXPECT_EQ(choice.seeingArcsec, 3.0);

    s.telescope = "Dob";
    s.eyepiece = "Pan 24";
    // No barlow in the sample is called 2.5, its single one being 'Reducer', so the text is taken
    // as a factor.
    s.barlow = "2.5";
    s.camera = "ASI183";
    s.cameraRotation = -20;
    ASSERT_EQ(chooseEquipment(s, choice), "");
    EXPECT_EQ(choice.telescope->apertureMm, 400);
    EXPECT_EQ(choice.eyepiece->fieldStopMm, 27.0);
    EXPECT_EQ(choice.barlow->factor, 2.5);
    EXPECT_EQ(choice.camera->rotationDeg, -20.0);  // --camera-rotation over the table's

    // Ad-hoc values need no file.
    Settings adHoc;
    // The numbers are focal length and aperture for a telescope, focal length and apparent field
    // for an eyepiece, and width, height and pixel size for a camera.
    adHoc.telescope = "1000,120";
    adHoc.eyepiece = "9,82";
    adHoc.camera = "6248,4176,3.76";
    ASSERT_EQ(chooseEquipment(adHoc, choice), "");
    EXPECT_EQ(choice.telescope->focalLengthMm, 1000);
    EXPECT_EQ(choice.telescope->apertureMm, 120);
    EXPECT_EQ(choice.eyepiece->apparentFieldDeg, 82);
    EXPECT_EQ(choice.camera->heightPx, 4176);
    EXPECT_EQ(choice.camera->pixelUm, 3.76);
    // The camera value gives three numbers and no binning, which then comes out as 1.
    EXPECT_EQ(choice.camera->binning, 1);

    // An eyepiece alone is seen through the eyepiece view's telescope.
    Settings eyepieceOnly;
    eyepieceOnly.eyepiece = "26,50";
    eyepieceOnly.focalLength = 1250;
    ASSERT_EQ(chooseEquipment(eyepieceOnly, choice), "");
    // The telescope is filled in here with the focal length setting of 1250, yet the flag stays
    // false, so a caller must ask the flag, not the pointer-like member, whether the user picked
    // one.
    EXPECT_FALSE(choice.telescopeChosen);
    EXPECT_EQ(choice.telescope->focalLengthMm, 1250);
    // Nothing chosen: no equipment at all.
    ASSERT_EQ(chooseEquipment(Settings{}, choice), "");
    EXPECT_FALSE(choice.any());
    EXPECT_FALSE(choice.telescope);
}

TEST(EquipmentSettings, UnknownNamesListTheNamesThereAre) {
    Settings s = parsed(equipmentFile);
    EquipmentChoice choice;
    s.eyepiece = "Nagler 31";
    EXPECT_EQ(chooseEquipment(s, choice),
              "--eyepiece: no eyepiece 'Nagler 31' in the settings file; there are: Plossl 26, "
              "Pan 24");
    // Each option is reset before the next is tried, so that the message checked can come from one
    // cause alone. The telescope 'C8' stays set throughout and resolves without a problem.
    s.eyepiece.reset();
    s.camera = "QHY";
    // With the list emptied there are no names to offer, which brings out the other wording of the
    // message.
    s.equipment.cameras.clear();
    EXPECT_EQ(chooseEquipment(s, choice),
              "--camera: no camera 'QHY' in the settings file, which has no [[camera]] table");
    s.camera.reset();
    s.barlow = "0,2";
    EXPECT_NE(chooseEquipment(s, choice).find("'0,2' is not NAME or FACTOR"), std::string::npos);
    s.barlow.reset();
    // A rotation with no camera to turn is refused and not silently ignored.
    s.cameraRotation = 10;
    EXPECT_NE(chooseEquipment(s, choice).find("--camera-rotation: there is no camera"),
              std::string::npos);
    // The first entry spells out std::tuple because the element type of the list is deduced from
    // it; the bare braces after it are converted to that type. The check gets a kind and a value
    // but no settings, so 'C8' passes as a name without being looked up. A lone number is refused
    // for a telescope, which needs two, but is a whole value for a barlow.
    for (const auto& [kind, value, good] : {std::tuple{"telescope", "C8", true},
                                            {"telescope", "2032,203", true},
                                            {"telescope", "2032", false},
                                            {"eyepiece", "9,-82", false},
                                            {"camera", "10,10,3", true},
                                            {"camera", "10.5,10,3", false},
                                            {"barlow", "2", true},
                                            {"barlow", "", false}})
        EXPECT_EQ(equipmentValueProblem(kind, value).empty(), good) << kind << " " << value;
}

}  // namespace
}  // namespace uf
