#include "optics/equipment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace uf {
namespace {

constexpr double degree = 3.14159265358979323846 / 180;

Telescope schmidtCassegrain() {
    return Telescope{"C8", 2032, 203.2, false, false, false};
}

TEST(Equipment, EyepieceFieldFromTheApparentFieldOrTheFieldStop) {
    struct Case {
        Eyepiece eyepiece;
        double barlow;
        double power, trueFieldArcsec, exitPupilMm;
    };
    const Case cases[] = {
        // 50 degrees over 2032 / 26 = 78.15x: 2303", exit pupil 203.2 / 78.15.
        {{"Plossl 26", 26, 50, {}}, 1, 2032.0 / 26, 50 * 3600 * 26 / 2032.0, 203.2 * 26 / 2032},
        // The Barlow doubles the power and halves field and exit pupil.
        {{"Plossl 26", 26, 50, {}}, 2, 4064.0 / 26, 50 * 3600 * 26 / 4064.0, 203.2 * 26 / 4064},
        // A reducer of 0.63.
        {{"Plossl 26", 26, 50, {}},
         0.63,
         2032 * 0.63 / 26,
         50 * 3600 * 26 / (2032 * 0.63),
         203.2 * 26 / (2032 * 0.63)},
        // A field stop of 27 mm: 27 / 2032 rad, whatever the apparent field says.
        {{"Wide 26", 26, 68, 27.0},
         1,
         2032.0 / 26,
         27.0 / 2032 * 206264.80624709636,
         203.2 * 26 / 2032},
    };
    for (const Case& c : cases) {
        const Barlow barlow{"", c.barlow};
        const Telescope t = schmidtCassegrain();
        EXPECT_NEAR(magnification(t, c.eyepiece, barlow), c.power, 1e-9 * c.power);
        EXPECT_NEAR(trueFieldArcsec(t, c.eyepiece, barlow), c.trueFieldArcsec,
                    1e-9 * c.trueFieldArcsec);
        EXPECT_NEAR(exitPupilMm(t, c.eyepiece, barlow), c.exitPupilMm, 1e-12);
    }
}

TEST(Equipment, CameraScaleAndFrame) {
    // 3.76 um pixels binned 2x2 at 1000 mm: 7.52 um / 1000 mm = 1.5511" a pixel; the frame of
    // 6248 x 4176 pixels is 6248 x 3.76 um / 1000 mm = 80.97' by 54.12' whatever the binning.
    const Telescope t{"refractor", 1000, 120, false, false, false};
    const Camera camera{"IMX455", 6248, 4176, 3.76, 2, 0};
    EXPECT_NEAR(arcsecPerPixel(t, Barlow{}, camera), 7.52e-3 / 1000 * 206264.806, 1e-6);
    const SensorFrame frame = sensorFrame(t, Barlow{}, camera);
    EXPECT_NEAR(frame.widthArcsec / 60, 6248 * 3.76e-3 / 1000 / degree * 60, 1e-9);
    EXPECT_NEAR(frame.heightArcsec / 60, 4176 * 3.76e-3 / 1000 / degree * 60, 1e-9);
    EXPECT_NEAR(arcsecPerPixel(t, Barlow{"", 2}, camera), 7.52e-3 / 2000 * 206264.806, 1e-6);
}

TEST(Equipment, SensorCornersTurnWithThePositionAngle) {
    // A sensor of 2 x 1 units on the sky (1000 x 500 pixels of 1 mm at 206264.8 mm: 1000" x 500").
    const Telescope t{"", 206264.80624709636, 100, false, false, false};
    struct Case {
        double rotation;
        // Top left, top right, bottom right, bottom left: (east, north).
        double corners[4][2];
    };
    const Case cases[] = {
        // Up north: the image's right is west.
        {0, {{500, 250}, {-500, 250}, {-500, -250}, {500, -250}}},
        // Up east: the right is north.
        {90, {{250, -500}, {250, 500}, {-250, 500}, {-250, -500}}},
        // Up south: the right is east.
        {180, {{-500, -250}, {500, -250}, {500, 250}, {-500, 250}}},
        {-90, {{-250, 500}, {-250, -500}, {250, -500}, {250, 500}}},
    };
    for (const Case& c : cases) {
        const SensorFrame frame =
            sensorFrame(t, Barlow{}, Camera{"", 1000, 500, 1000, 1, c.rotation});
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(frame.corners[k].east, c.corners[k][0], 1e-9) << c.rotation << " " << k;
            EXPECT_NEAR(frame.corners[k].north, c.corners[k][1], 1e-9) << c.rotation << " " << k;
        }
    }
    // At 37 degrees each corner lies at its distance from the centre, the top edge's direction
    // from the top left to the top right corner at position angle 37 - 90.
    const SensorFrame turned = sensorFrame(t, Barlow{}, Camera{"", 1000, 500, 1000, 1, 37});
    const double edgeAngle = std::atan2(turned.corners[1].east - turned.corners[0].east,
                                        turned.corners[1].north - turned.corners[0].north);
    EXPECT_NEAR(edgeAngle / degree, 37 - 90, 1e-9);
    for (const SkyOffset& corner : turned.corners)
        EXPECT_NEAR(std::hypot(corner.east, corner.north), std::hypot(500, 250), 1e-9);
}

}  // namespace
}  // namespace uf
