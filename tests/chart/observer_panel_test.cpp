// The observer's panel of a labelled chart: how time runs, each satellite's separation and
// position angle, and the stars' depth as loaded.
#include "chart/observer_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chart/star_marks.h"
#include "chart_test_state.h"
#include "console/screen_text.h"
#include "doubles/key_queue.h"

namespace uf {
namespace {

// How time runs: the step in hours, paused, following the clock (from another start than now),
// and the instant's text.
TimeRunning running(double stepHours, bool paused, bool following, bool fromStart = false,
                    std::string instant = "") {
    // The values go in by position, in the order of TimeRunning's fields; the text is this
    // function's own copy and can be moved.
    return TimeRunning{stepHours, paused, following, fromStart, std::move(instant)};
}

// A very short step is given in seconds: 1/4096 h is 3600 / 4096 = 0.88 s, while 0.0625 h (225 s)
// still reads in hours. Following the clock replaces the step altogether, and a step that is not a
// number reads as dashes.
TEST(ObserverPanel, TheStepItsDirectionThePauseAndTheClock) {
    const struct {
        TimeRunning time;
        const char* text;
    } cases[] = {
        {running(1, false, false), "STEP +1 H"},
        {running(-0.25, false, false), "STEP -0.25 H"},
        {running(2, true, false), "STEP +2 H, PAUSED"},
        {running(0.0625, false, false), "STEP +0.0625 H"},
        {running(-1 / 4096.0, false, false), "STEP -0.88 S"},
        {running(0, true, false), "STEP 0 H, PAUSED"},
        {running(1, false, true), "FOLLOWING THE CLOCK"},
        {running(1, false, true, true), "AT THE CLOCK'S RATE"},
        {running(NAN, false, false), "STEP --"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeRunningText(c.time), c.text);
}

struct PanelFixture : ::testing::Test {
    ReferenceData data = loadReferenceData();
    test::ChartState state = test::chartState();
    KeyQueue keys;
    Console console{keys};
    // A reference into state, so state has to be declared above it.
    ChartView& view = state.view;
    PanelFixture() {
        view.planet = test::planetSeenAt(1.1, -0.35, 4.5);  // 19.5 AU
        view.labelsShown = true;
    }
    // Offsets east and north in arc seconds as the chart's offsets (planet radii, west is +x).
    ChartOffset onSky(double east, double north) const {
        // Arc seconds covered by one planet radius at the planet's distance; dividing by it turns
        // an angle on the sky into radii.
        const double perRadius = view.uranusSemiDiameter / view.planet.distance;
        // South up is a half turn, which changes the sign of both axes: 10 arc seconds west is a
        // positive x with north up and a negative x with south up.
        const double turn = view.southUp == 1 ? -1 : 1;
        return ChartOffset{1, -turn * east / perRadius, turn * north / perRadius};
    }
};

// onSky undoes the orientation, so both passes expect the same texts. The separation is the
// hypotenuse, 5.0 for (3, 4), and the angle runs from north through east, so due west is 270 and
// not -90. An angle of 359.98 rounds to 360 and has to read 0.
TEST_F(PanelFixture, SeparationAndPositionAngleOnTheSkyWhateverTheOrientation) {
    for (const std::int16_t southUp : {0, 1}) {
        view.southUp = southUp;
        view.satellites[0] = onSky(3, 4);       // PA 36.87
        view.satellites[1] = onSky(-10, 0);     // due west, PA 270
        view.satellites[2] = onSky(-0.01, 30);  // PA 359.98: reads 0
        view.satellites[3] = onSky(0, -45.25);  // due south
        // An offset that is not a number must give dashes in place of both figures.
        view.satellites[4] = ChartOffset{1, NAN, NAN};
        EXPECT_EQ(satelliteSeparationText(view, data, 0), "Ariel     5.0\" PA  37");
        EXPECT_EQ(satelliteSeparationText(view, data, 1), "Umbriel  10.0\" PA 270");
        EXPECT_EQ(satelliteSeparationText(view, data, 2), "Titania  30.0\" PA   0");
        EXPECT_EQ(satelliteSeparationText(view, data, 3), "Oberon   45.2\" PA 180");
        EXPECT_EQ(satelliteSeparationText(view, data, 4), "Miranda    --");
    }
}

TEST_F(PanelFixture, WrittenOnRows23And26To30WithoutScrolling) {
    // Satellite i stands i + 1 arc seconds due east, so the first row reads 1.0 and the last 5.0,
    // each at position angle 90.
    for (int i = 0; i < satelliteCount; ++i)
        view.satellites[i] = onSky(i + 1, 0);
    // A marker on the top row: if writing the lower rows scrolled the screen, it would be carried
    // away.
    console.locate(1, 1);
    console.writeText("TOP", false);
    drawObserverPanel(
        console, view, data,
        running(-0.5, true, false, false, "2026-12-22 21:00:03 UT   2026-12-22 22:00:03 CET"));
    EXPECT_EQ(screenRow(console.raster(), 1).substr(0, 3), "TOP");
    EXPECT_EQ(screenRow(console.raster(), 5),
              "2026-12-22 21:00:03 UT   2026-12-22 22:00:03 CET" + std::string(32, ' '));
    EXPECT_EQ(screenRow(console.raster(), 23).substr(0, 22), "STEP -0.5 H, PAUSED   ");
    EXPECT_EQ(screenRow(console.raster(), 26).substr(0, 22), "Ariel     1.0\" PA  90 ");
    EXPECT_EQ(screenRow(console.raster(), 30).substr(0, 22), "Miranda   5.0\" PA  90 ");
    // Written again only when it reads otherwise, or after being forgotten.
    console.clearScreen();
    // The same input on a wiped screen: row 23 stays blank because the panel compares with the
    // text it last wrote, not with what the screen shows.
    drawObserverPanel(
        console, view, data,
        running(-0.5, true, false, false, "2026-12-22 21:00:03 UT   2026-12-22 22:00:03 CET"));
    EXPECT_EQ(screenRow(console.raster(), 23).substr(0, 22), std::string(22, ' '));
    // Dropping the pause changes the text, which is enough to have the row written again.
    drawObserverPanel(console, view, data, running(-0.5, false, false));
    EXPECT_EQ(screenRow(console.raster(), 23).substr(0, 22), "STEP -0.5 H           ");
    // Without labels: nothing.
    console.clearScreen();
    forgetStarCount(view);
    view.labelsShown = false;
    // The text is new as well, so the row can stay blank only because the labels are off.
    drawObserverPanel(console, view, data, running(1, false, true));
    EXPECT_EQ(screenRow(console.raster(), 23), std::string(80, ' '));
}

TEST_F(PanelFixture, TheStarsDepthAsLoadedNotAsAskedFor) {
    view.starsShown = true;
    // Stays at 17 throughout, so any text that followed the limit would show up as a wrong depth.
    view.starLimit = 17;
    view.starsFaintestNear = 12.24;
    drawStarCount(console, view);
    EXPECT_EQ(screenRow(console.raster(), 25).substr(0, 22), "to mag 12.2, built-in ");
    view.starFileLoaded = true;
    view.starsFaintestNear = 16.5;
    drawStarCount(console, view);
    EXPECT_EQ(screenRow(console.raster(), 25).substr(0, 22), "to mag 16.5, your file");
    // Minus infinity stands for no star near the planet and must turn into words, not a number.
    view.starsFaintestNear = -INFINITY;
    drawStarCount(console, view);
    // The screen is not cleared between the steps: the blanks must wipe the 22 characters of the
    // previous, longer text.
    EXPECT_EQ(screenRow(console.raster(), 25).substr(0, 22), "no stars near         ");
    // Without labels, the same: the depth as loaded, not the limit asked for.
    view.labelsShown = false;
    // Rounds up to 12.0. Unlike the observer's panel, this line is written with the labels off
    // too.
    view.starsFaintestNear = 11.96;
    drawStarCount(console, view);
    EXPECT_EQ(screenRow(console.raster(), 25).substr(0, 22), "to mag 12.0, your file");
}

}  // namespace
}  // namespace uf
