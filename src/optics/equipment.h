#pragma once
// The observer's equipment as plain records, and the field it gives: magnification, true field,
// exit pupil, the camera's pixel scale and the sensor's frame on the sky. Lengths in
// millimetres (pixels in micrometres), angles in degrees or arc seconds as each name says.
#include <array>
#include <optional>
#include <string>

#include "ephemeris/sky_offset.h"  // arcsecPerRadian, SkyOffset

namespace uf {

struct Telescope {
    std::string name;
    double focalLengthMm = 0;
    double apertureMm = 0;
    bool mirror = false;    // a star diagonal: the field mirrored left to right
    bool southUp = false;   // an inverting telescope: the field turned half round
    bool zenithUp = false;  // an alt-azimuth mount: the zenith up in the field
};

struct Eyepiece {
    std::string name;
    double focalLengthMm = 0;
    double apparentFieldDeg = 0;
    std::optional<double> fieldStopMm;  // when given, the true field is field stop / focal length
};

// A Barlow lens (factor above 1) or a focal reducer (below 1), multiplying the telescope's focal
// length for the eyepiece and the camera alike.
struct Barlow {
    std::string name;
    double factor = 1;
};

struct Camera {
    std::string name;
    int widthPx = 0;   // the sensor's pixels across
    int heightPx = 0;  // the sensor's pixels up
    double pixelUm = 0;
    int binning = 1;         // pixels combined along each side
    double rotationDeg = 0;  // position angle (north through east) of the sensor's up direction
};

// The focal length the eyepiece or camera sees: the telescope's times the Barlow's factor (mm).
double effectiveFocalLengthMm(const Telescope& telescope, const Barlow& barlow);

// The magnification: effective focal length over the eyepiece's.
double magnification(const Telescope& telescope, const Eyepiece& eyepiece, const Barlow& barlow);

// The true field's diameter on the sky in arc seconds: the field stop's diameter over the
// effective focal length (as a small angle) when the eyepiece gives one, else the apparent field
// over the magnification (the approximation the eyepiece's makers quote).
double trueFieldArcsec(const Telescope& telescope, const Eyepiece& eyepiece, const Barlow& barlow);

// The exit pupil's diameter (mm): aperture over magnification.
double exitPupilMm(const Telescope& telescope, const Eyepiece& eyepiece, const Barlow& barlow);

// Arc seconds on the sky per pixel of the image, binned pixels (binning x pixel size) at the
// effective focal length.
double arcsecPerPixel(const Telescope& telescope, const Barlow& barlow, const Camera& camera);

// The sensor's frame on the sky: its sides in arc seconds and its corners, in the order top left,
// top right, bottom right, bottom left of the image (read with the sensor's up direction up, as
// the camera's image shows it, not mirrored), centred on the field's centre.
struct SensorFrame {
    double widthArcsec = 0;              // along the sensor's rows
    double heightArcsec = 0;             // along its columns
    std::array<SkyOffset, 4> corners{};  // arc seconds from the field's centre
};

// The frame for the camera at the effective focal length, turned to its position angle: the
// image's up direction points rotationDeg from north through east, and its right hand, as on
// every image of the sky that is not mirrored, 90 degrees before it (west for north up).
SensorFrame sensorFrame(const Telescope& telescope, const Barlow& barlow, const Camera& camera);

}  // namespace uf
