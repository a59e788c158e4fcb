// The observer's equipment put into the chart's state: the panel's lines and the scale the chart
// opens at.
#include "interactive/equipment_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/field_marks.h"
#include "interactive/start_up.h"
#include "settings/settings.h"

namespace uf {
namespace {

// Turns short texts for telescope, eyepiece, Barlow and camera into an EquipmentChoice and checks
// what the chart makes of it. An empty text leaves its setting unset, so a case can leave out a
// piece of equipment. The choice goes two ways: to equipmentPanelLines for the panel's text, or
// through applyEquipment into an AppState whose scale scaleToOpeningField then fits. That order
// matters, since the fit works from the field that applyEquipment has put into the view. Each case
// that needs a state starts from a new startUpState, so no scale carries over.
EquipmentChoice choiceOf(const std::string& telescope, const std::string& eyepiece,
                         const std::string& barlow, const std::string& camera) {
    Settings settings;
    if (!telescope.empty())
        settings.telescope = telescope;
    if (!eyepiece.empty())
        settings.eyepiece = eyepiece;
    if (!barlow.empty())
        settings.barlow = barlow;
    if (!camera.empty())
        settings.camera = camera;
    EquipmentChoice choice;
    // An empty text means that the choice succeeded; otherwise the failure shows the returned
    // message and the test goes on.
    EXPECT_EQ(chooseEquipment(settings, choice), "");
    return choice;
}

TEST(EquipmentView, PanelLines) {
    struct Case {
        const char *telescope, *eyepiece, *barlow, *camera;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // 2032 / 26 = 78.2x; 50 x 3600 / 78.15 = 2303" = 38'23"; 203.2 / 78.15 = 2.6 mm; the
        // limits of 203 mm in 2" seeing.
        {"2032,203.2",
         "26,50",
         "",
         "",
         {"26mm 50 deg 78x", "FOV 38'23\" PUPIL 2.6MM", "LIM 14.9  DAWES 0.57\""}},
        // A Barlow of 2: 156x, 19'12", 1.3 mm.
        {"2032,203.2",
         "26,50",
         "2",
         "",
         {"26mm 50 deg + 2x 156x", "FOV 19'12\" PUPIL 1.3MM", "LIM 14.9  DAWES 0.57\""}},
        // A long name gives way to the power.
        {"2032,203.2",
         "4.8,82",
         "2.5",
         "",
         {"4.8mm 82 + 2.5x 1058x", "FOV 4'39\" PUPIL 0.2MM", "LIM 14.9  DAWES 0.57\""}},
        // No telescope: the eyepiece view's 2032 mm, without aperture.
        {"", "26,50", "", "", {"26mm 50 deg 78x", "FOV 38'23\""}},
        // 3.75 um at 2032 mm: 0.381"/px; 1280 x 0.381" = 8.1', 960 x 0.381" = 6.1'.
        {"2032,203.2",
         "",
         "",
         "1280,960,3.75",
         {"1280x960", "0.38\"/PX 8.1'x6.1'", "LIM 14.9  DAWES 0.57\""}},
        {"2032,203.2",
         "26,50",
         "",
         "1280,960,3.75",
         {"26mm 50 deg 78x", "FOV 38'23\" PUPIL 2.6MM", "0.38\"/PX 8.1'x6.1'",
          "LIM 14.9  DAWES 0.57\""}},
        {"1000,400", "", "", "", {"400 mm f/2.5", "LIM 16.3  DAWES 0.29\""}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines =
            equipmentPanelLines(choiceOf(c.telescope, c.eyepiece, c.barlow, c.camera));
        EXPECT_EQ(lines, c.lines) << c.telescope << " " << c.eyepiece << " " << c.camera;
        // The side panel is 22 columns wide. With " deg" kept, the 1058x case would need 25
        // columns; without it the line takes 21 and the power stays whole.
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), 22u) << line;
    }
    // Rounding comes before the split into minutes, so 59.6 becomes 60 and carries to 1'00"
    // instead of showing 60". Minutes do not carry into degrees: 7200" stays 120'00".
    EXPECT_EQ(arcMinutesAndSeconds(59.4), "59\"");
    EXPECT_EQ(arcMinutesAndSeconds(59.6), "1'00\"");
    EXPECT_EQ(arcMinutesAndSeconds(7200), "120'00\"");
}

TEST(EquipmentView, ChartOpensWithTheFieldAcross300Pixels) {
    // expectCircle is the circle's radius, so 150 stands for 300 pixels across; 0 means no
    // eyepiece circle or no camera frame.
    struct Case {
        const char *eyepiece, *camera;
        double expectCircle, expectLongSide;
    };
    const Case cases[] = {
        {"26,50", "", 150, 0},
        {"", "1280,960,3.75", 0, 300},
        {"", "960,1280,3.75", 0, 300},
        // Both: the larger of the two spans 300 pixels (the 38' circle; the frame of 8.1').
        {"26,50", "1280,960,3.75", 150,
         300 * (1280 * 3.75e-3 / 2032 * 206264.80624709636) / (50 * 3600 * 26 / 2032.0)},
    };
    for (const Case& c : cases) {
        AppState state = startUpState();
        centreChart(state.view.frame);
        state.view.planet.distance = 19.1;
        applyEquipment(choiceOf("2032,203.2", c.eyepiece, "", c.camera), state);
        scaleToOpeningField(state);
        EXPECT_NEAR(fieldCirclePixels(state.view), c.expectCircle, 1e-9);
        if (c.expectLongSide > 0) {
            const std::array<ChartPlace, 4> corners = frameCornerPlaces(state.view);
            const double top =
                std::hypot(corners[1].column - corners[0].column, corners[1].row - corners[0].row);
            const double side =
                std::hypot(corners[2].column - corners[1].column, corners[2].row - corners[1].row);
            // The longer of two adjacent sides is compared, so the upright 960x1280 frame meets
            // the same 300 as the lying one. With both fields the frame gets 300 x 487.2 / 2303.1,
            // about 63.5 pixels.
            EXPECT_NEAR(std::max(top, side), c.expectLongSide, 1e-3) << c.camera;
        }
        // Once: later redraws keep the scale the keys give.
        state.view.scale *= 2;
        // A second fit would bring the circle back to 150 instead of leaving it at 300.
        scaleToOpeningField(state);
        EXPECT_NEAR(fieldCirclePixels(state.view), 2 * c.expectCircle, 1e-9);
    }
}

TEST(EquipmentView, NothingWithoutEquipment) {
    AppState state = startUpState();
    const double scale = state.view.scale;
    applyEquipment(EquipmentChoice{}, state);
    scaleToOpeningField(state);
    EXPECT_TRUE(state.view.field.empty());
    EXPECT_EQ(state.view.apertureMm, 0);
    EXPECT_EQ(state.view.scale, scale);
}

}  // namespace
}  // namespace uf
