/*
 * Derives the view through an eyepiece and the sensor's coverage from equipment records, with the
 * Barlow entering only through the effective focal length that each result divides by or builds
 * on. The divisors need non-zero focal lengths, which the records' defaults of 0 do not give.
 */
#include "optics/equipment.h"

#include <cmath>
#include <numbers>

namespace uf {

double effectiveFocalLengthMm(const Telescope& telescope, const Barlow& barlow) {
    return telescope.focalLengthMm * barlow.factor;
}

double magnification(const Telescope& telescope, const Eyepiece& eyepiece, const Barlow& barlow) {
    return effectiveFocalLengthMm(telescope, barlow) / eyepiece.focalLengthMm;
}

double trueFieldArcsec(const Telescope& telescope, const Eyepiece& eyepiece, const Barlow& barlow) {
    // A 20 mm stop at 1000 mm gives 0.02 radian, about 4125 arc seconds.
    if (eyepiece.fieldStopMm)
        return *eyepiece.fieldStopMm / effectiveFocalLengthMm(telescope, barlow) * arcsecPerRadian;
    // 50 degrees at 100 times gives 1800 arc seconds.
    return eyepiece.apparentFieldDeg * 3600 / magnification(telescope, eyepiece, barlow);
}

double exitPupilMm(const Telescope& telescope, const Eyepiece& eyepiece, const Barlow& barlow) {
    return telescope.apertureMm / magnification(telescope, eyepiece, barlow);
}

double arcsecPerPixel(const Telescope& telescope, const Barlow& barlow, const Camera& camera) {
    const double pixelMm = camera.pixelUm * 1e-3 * camera.binning;
    return pixelMm / effectiveFocalLengthMm(telescope, barlow) * arcsecPerRadian;
}

SensorFrame sensorFrame(const Telescope& telescope, const Barlow& barlow, const Camera& camera) {
    SensorFrame frame;
    // Binning stays out because widthPx and heightPx count the sensor's own pixels; a binned scale
    // would enlarge the frame.
    const double perNativePixel =
        camera.pixelUm * 1e-3 / effectiveFocalLengthMm(telescope, barlow) * arcsecPerRadian;
    frame.widthArcsec = camera.widthPx * perNativePixel;
    frame.heightArcsec = camera.heightPx * perNativePixel;
    // Unit vectors (east, north) of the image's up and right directions.
    const double angle = camera.rotationDeg * std::numbers::pi / 180;
    const SkyOffset up{std::sin(angle), std::cos(angle)};
    // At rotation 0, up is (0, 1) and right is (-1, 0), which is west.
    const SkyOffset right{-up.north, up.east};  // position angle rotationDeg - 90
    const double halfWidth = frame.widthArcsec / 2;
    const double halfHeight = frame.heightArcsec / 2;
    // The sign pairs run clockwise from top left; unrotated, corner 0 lies at (+halfWidth,
    // +halfHeight), north-east.
    const double across[4] = {-1, 1, 1, -1};
    const double along[4] = {1, 1, -1, -1};
    for (int k = 0; k < 4; ++k) {
        frame.corners[k].east =
            across[k] * halfWidth * right.east + along[k] * halfHeight * up.east;
        frame.corners[k].north =
            across[k] * halfWidth * right.north + along[k] * halfHeight * up.north;
    }
    return frame;
}

}  // namespace uf
