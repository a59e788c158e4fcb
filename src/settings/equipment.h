#pragma once
// The observer's equipment in the settings: the [[telescope]], [[eyepiece]], [[barlow]] and
// [[camera]] tables of the settings file, and the choice among them (or of values given on the
// command line) that a run uses.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "optics/equipment.h"
#include "optics/visibility.h"

namespace uf {

struct Settings;

// The most pixels along a sensor's side, in the file and on the command line.
inline constexpr int maxSensorPixels = 1000000;

// The equipment tables of the settings file.
struct EquipmentTables {
    std::vector<Telescope> telescopes;
    std::vector<Eyepiece> eyepieces;
    std::vector<Barlow> barlows;
    std::vector<Camera> cameras;
    // The tables' text as the file has it, from the first table's line to the end: a written
    // settings file ends with it, so that --write-config keeps the tables as they are. Empty when
    // the tables cannot be kept as text (written from the records then).
    std::string text;

    bool empty() const {
        return telescopes.empty() && eyepieces.empty() && barlows.empty() && cameras.empty();
    }
};

// The same records (the text aside).
bool sameEquipment(const EquipmentTables& a, const EquipmentTables& b);

// The tables as a settings file writes them from the records: one [[kind]] table each, every
// key, in the tables' order.
std::string equipmentTablesText(const EquipmentTables& tables);

// What a run uses. A telescope is there whenever any equipment is: without one chosen it is the
// telescope of the eyepiece view (the focal_length_mm setting, no aperture known).
struct EquipmentChoice {
    std::optional<Telescope> telescope;
    bool telescopeChosen = false;  // a telescope of its own, aperture known
    std::optional<Eyepiece> eyepiece;
    std::optional<Barlow> barlow;
    std::optional<Camera> camera;
    double seeingArcsec = defaultSeeingArcsec;

    bool any() const { return telescopeChosen || eyepiece || barlow || camera; }
    Barlow barlowOrNone() const { return barlow.value_or(Barlow{"", 1}); }
};

// Given the settings of a run (the names or values of --telescope, --eyepiece, --barlow,
// --camera, --camera-rotation over the file's default_telescope ... keys, the tables and the
// seeing); fills `choice` and returns "", or returns the problem in one line: an unknown name
// with the names there are ("--eyepiece: no eyepiece 'X' in the settings file; there are: A, B").
std::string chooseEquipment(const Settings& settings, EquipmentChoice& choice);

// The settings with a chosen telescope's mirror, south_up and zenith_up in place of those of the
// file; those the command line gives (`given`) stay.
Settings withTelescopeOrientation(const Settings& settings, const Settings& given,
                                  const EquipmentChoice& choice);

// The problem with a value of --telescope NAME|FL_MM,APERTURE_MM, --eyepiece NAME|FL_MM,AFOV_DEG,
// --barlow NAME|FACTOR or --camera NAME|WIDTH_PX,HEIGHT_PX,PIXEL_UM as the command line gives it,
// before the names are known: "" for a name or good numbers.
std::string equipmentValueProblem(std::string_view kind, std::string_view value);

}  // namespace uf
