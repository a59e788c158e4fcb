/*
 * Turns the equipment options into one choice of telescope, eyepiece, Barlow and camera. Each
 * option's value is first looked up by name in its settings table and otherwise, if it looks like
 * numbers, read as an ad-hoc record. Problems travel back as text, and an empty string means there
 * is none. The same ad-hoc readers serve the check of a single value, which has no tables to
 * consult. The tables themselves can also be compared and written out as TOML.
 */
#include "settings/equipment.h"

#include <cmath>

#include "data/constants.h"
#include "numbers/decimal_conversion.h"
#include "numbers/message_text.h"
#include "settings/settings.h"
#include "settings/toml_values.h"

namespace uf {
namespace {

// The numbers of an ad-hoc value, "203.2,1000": `count` finite numbers above 0, or nothing.
std::optional<std::vector<double>> positiveNumbers(std::string_view text, std::size_t count) {
    std::vector<double> numbers;
    // With "203.2,1000" the first pass takes 203.2 and drops it with its comma, and the second
    // finds no comma, takes the rest, 1000, and stops. Without a comma `substr(0, npos)` is the
    // whole remaining text.
    while (true) {
        const std::size_t comma = text.find(',');
        const std::optional<double> number = parseFiniteNumber(text.substr(0, comma));
        // Written as a negated comparison so that NaN would fail too, along with 0 and negative
        // numbers.
        if (!number || !(*number > 0))
            return std::nullopt;
        numbers.push_back(*number);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    if (numbers.size() != count)
        return std::nullopt;
    return numbers;
}

std::string shortNumber(double x) {
    return shortestText(x);
}

// Finds the first record whose name matches exactly, so a later duplicate is never reached. The
// pointer leads into `records` and holds only while that vector is unchanged; null means no match.
template <typename Record>
const Record* named(const std::vector<Record>& records, std::string_view name) {
    for (const Record& record : records) {
        if (record.name == name)
            return &record;
    }
    return nullptr;
}

// `kind` is both the word in the sentence and the TOML table's name in brackets, so it must be
// spelled as the settings file spells it.
template <typename Record>
std::string unknownName(std::string_view option, std::string_view kind,
                        const std::vector<Record>& records, std::string_view name) {
    std::string problem = std::string(option) + ": no " + std::string(kind) + " '" +
                          messageText(name, messageValueLimit) + "' in the settings file";
    if (records.empty())
        return problem + ", which has no [[" + std::string(kind) + "]] table";
    problem += "; there are: ";
    for (std::size_t k = 0; k < records.size(); ++k)
        problem += (k == 0 ? "" : ", ") + messageText(records[k].name, messageValueLimit);
    return problem;
}

// Any kind other than the first three gets the camera's form; `equipmentValueProblem` falls back
// in the same way.
const char* usageOf(std::string_view kind) {
    if (kind == "telescope")
        return "NAME or FL_MM,APERTURE_MM";
    if (kind == "eyepiece")
        return "NAME or FL_MM,AFOV_DEG";
    if (kind == "barlow")
        return "NAME or FACTOR";
    return "NAME or WIDTH_PX,HEIGHT_PX,PIXEL_UM";
}

// A name, or the numbers of an ad-hoc value.
bool looksNumeric(std::string_view value) {
    // A comma alone is enough: "abc,5" counts as numeric, so it is reported as a malformed value
    // and not as an unknown name. Without a comma the whole value must parse as a number.
    return !value.empty() && (value.find(',') != std::string_view::npos ||
                              parseFiniteNumber(value.substr(0, value.find(','))).has_value());
}

// The focal length comes first, the aperture second, while the name leads with the aperture:
// "1000,200" is named for 200 mm and the ratio 1000 / 200 = 5. The divisor is above 0 because
// `positiveNumbers` accepts nothing else.
std::optional<Telescope> adHocTelescope(std::string_view value) {
    const auto n = positiveNumbers(value, 2);
    if (!n)
        return std::nullopt;
    return Telescope{shortNumber((*n)[1]) + " mm f/" + fixedText((*n)[0] / (*n)[1], 1),
                     (*n)[0],
                     (*n)[1],
                     false,
                     false,
                     false};
}

std::optional<Eyepiece> adHocEyepiece(std::string_view value) {
    const auto n = positiveNumbers(value, 2);
    if (!n)
        return std::nullopt;
    return Eyepiece{shortNumber((*n)[0]) + "mm " + shortNumber((*n)[1]) + " deg", (*n)[0], (*n)[1],
                    std::nullopt};
}

std::optional<Barlow> adHocBarlow(std::string_view value) {
    const auto n = positiveNumbers(value, 1);
    if (!n)
        return std::nullopt;
    return Barlow{shortNumber((*n)[0]) + "x", (*n)[0]};
}

std::optional<Camera> adHocCamera(std::string_view value) {
    const auto n = positiveNumbers(value, 3);
    // Width and height must be whole and within `maxSensorPixels` before the casts below, since
    // converting a double that does not fit an int is undefined. The pixel size may have a
    // fraction.
    if (!n || (*n)[0] != std::floor((*n)[0]) || (*n)[1] != std::floor((*n)[1]) ||
        (*n)[0] > maxSensorPixels || (*n)[1] > maxSensorPixels)
        return std::nullopt;
    return Camera{shortNumber((*n)[0]) + "x" + shortNumber((*n)[1]),
                  static_cast<int>((*n)[0]),
                  static_cast<int>((*n)[1]),
                  (*n)[2],
                  1,
                  0};
}

// Leaves `into` untouched when the option has no value. Names are tried before numbers, so a
// record named "10" or "25,50" wins over the ad-hoc reading of the same text.
template <typename Record, typename AdHoc>
std::string choose(std::string_view option, std::string_view kind,
                   const std::vector<Record>& records, const std::optional<std::string>& value,
                   AdHoc adHoc, std::optional<Record>& into) {
    if (!value)
        return "";
    if (const Record* record = named(records, *value)) {
        into = *record;
        return "";
    }
    if (looksNumeric(*value)) {
        into = adHoc(*value);
        if (into)
            return "";
        return std::string(option) + ": '" + messageText(*value, messageValueLimit) + "' is not " +
               usageOf(kind) + " (numbers above 0)";
    }
    return unknownName(option, kind, records, *value);
}

}  // namespace

// Order counts: the same records listed in another order are not the same equipment. Numbers are
// compared exactly, and a field added to a record must be added here, or a change in it goes
// unnoticed.
bool sameEquipment(const EquipmentTables& a, const EquipmentTables& b) {
    const auto sameTelescopes = [](const Telescope& x, const Telescope& y) {
        return x.name == y.name && x.focalLengthMm == y.focalLengthMm &&
               x.apertureMm == y.apertureMm && x.mirror == y.mirror && x.southUp == y.southUp &&
               x.zenithUp == y.zenithUp;
    };
    const auto sameEyepieces = [](const Eyepiece& x, const Eyepiece& y) {
        return x.name == y.name && x.focalLengthMm == y.focalLengthMm &&
               x.apparentFieldDeg == y.apparentFieldDeg && x.fieldStopMm == y.fieldStopMm;
    };
    const auto sameBarlows = [](const Barlow& x, const Barlow& y) {
        return x.name == y.name && x.factor == y.factor;
    };
    const auto sameCameras = [](const Camera& x, const Camera& y) {
        return x.name == y.name && x.widthPx == y.widthPx && x.heightPx == y.heightPx &&
               x.pixelUm == y.pixelUm && x.binning == y.binning && x.rotationDeg == y.rotationDeg;
    };
    const auto all = [](const auto& xs, const auto& ys, auto same) {
        // Checked first because the loop indexes both lists by the length of `xs`.
        if (xs.size() != ys.size())
            return false;
        for (std::size_t k = 0; k < xs.size(); ++k)
            if (!same(xs[k], ys[k]))
                return false;
        return true;
    };
    return all(a.telescopes, b.telescopes, sameTelescopes) &&
           all(a.eyepieces, b.eyepieces, sameEyepieces) && all(a.barlows, b.barlows, sameBarlows) &&
           all(a.cameras, b.cameras, sameCameras);
}

// Every record opens with a blank line and its own header, so the text can follow other TOML.
// Top-level keys cannot come after it, as they would belong to the last table. Empty tables give
// an empty text.
std::string equipmentTablesText(const EquipmentTables& tables) {
    std::string text;
    for (const Telescope& t : tables.telescopes)
        text += "\n[[telescope]]\nname = " + tomlString(t.name) +
                "\nfocal_length_mm = " + tomlFloat(t.focalLengthMm) +
                "\naperture_mm = " + tomlFloat(t.apertureMm) +
                "\nmirror = " + booleanText(t.mirror) + "\nsouth_up = " + booleanText(t.southUp) +
                "\nzenith_up = " + booleanText(t.zenithUp) + "\n";
    for (const Eyepiece& e : tables.eyepieces) {
        text += "\n[[eyepiece]]\nname = " + tomlString(e.name) +
                "\nfocal_length_mm = " + tomlFloat(e.focalLengthMm) +
                "\napparent_field_deg = " + tomlFloat(e.apparentFieldDeg) + "\n";
        // TOML has no null, so an absent field stop is shown by leaving the key out.
        if (e.fieldStopMm)
            text += "field_stop_mm = " + tomlFloat(*e.fieldStopMm) + "\n";
    }
    for (const Barlow& b : tables.barlows)
        text += "\n[[barlow]]\nname = " + tomlString(b.name) + "\nfactor = " + tomlFloat(b.factor) +
                "\n";
    for (const Camera& c : tables.cameras)
        text += "\n[[camera]]\nname = " + tomlString(c.name) +
                "\nwidth_px = " + std::to_string(c.widthPx) +
                "\nheight_px = " + std::to_string(c.heightPx) +
                "\npixel_um = " + tomlFloat(c.pixelUm) +
                "\nbinning = " + std::to_string(c.binning) +
                "\nrotation_deg = " + tomlFloat(c.rotationDeg) + "\n";
    return text;
}

// The result is a phrase to be put after the option or key it concerns. A value that does not look
// numeric passes as a name, without checking that such a record exists.
std::string equipmentValueProblem(std::string_view kind, std::string_view value) {
    if (value.empty())
        return "is empty: give " + std::string(usageOf(kind));
    if (!looksNumeric(value))
        return "";
    const bool good = kind == "telescope"  ? adHocTelescope(value).has_value()
                      : kind == "eyepiece" ? adHocEyepiece(value).has_value()
                      : kind == "barlow"   ? adHocBarlow(value).has_value()
                                           : adHocCamera(value).has_value();
    return good ? "" : "is not " + std::string(usageOf(kind)) + " (numbers above 0)";
}

// For each orientation flag, a value set in `given` wins, then the chosen telescope's, then the
// one already in `settings`. An ad-hoc telescope has all three false, and these replace the
// settings' flags as well.
Settings withTelescopeOrientation(const Settings& settings, const Settings& given,
                                  const EquipmentChoice& choice) {
    Settings out = settings;
    if (!choice.telescopeChosen)
        return out;
    if (!given.mirror)
        out.mirror = choice.telescope->mirror;
    if (!given.southUp)
        out.southUp = choice.telescope->southUp;
    if (!given.zenithUp)
        out.zenithUp = choice.telescope->zenithUp;
    return out;
}

// Starts from an empty choice and returns the first problem, or an empty string. After a problem
// `choice` may be partly filled and should not be used.
std::string chooseEquipment(const Settings& settings, EquipmentChoice& choice) {
    choice = EquipmentChoice{};
    const EquipmentTables& tables = settings.equipment;
    std::optional<Telescope> telescope;
    // All four choices are made while the list is built, before the loop looks at any result; the
    // list's order decides which problem is reported.
    for (const std::string& problem :
         {choose("--telescope", "telescope", tables.telescopes, settings.telescope, adHocTelescope,
                 telescope),
          choose("--eyepiece", "eyepiece", tables.eyepieces, settings.eyepiece, adHocEyepiece,
                 choice.eyepiece),
          choose("--barlow", "barlow", tables.barlows, settings.barlow, adHocBarlow, choice.barlow),
          choose("--camera", "camera", tables.cameras, settings.camera, adHocCamera,
                 choice.camera)}) {
        if (!problem.empty())
            return problem;
    }
    if (settings.cameraRotation) {
        if (!choice.camera)
            return "--camera-rotation: there is no camera (--camera NAME|WIDTH_PX,HEIGHT_PX,"
                   "PIXEL_UM, or default_camera in the settings file)";
        // Changes only the copy held in `choice`; the record in the settings table keeps its own
        // rotation.
        choice.camera->rotationDeg = *settings.cameraRotation;
    }
    choice.seeingArcsec = settings.seeing.value_or(defaultSeeingArcsec);
    choice.telescopeChosen = telescope.has_value();
    if (telescope)
        choice.telescope = telescope;
    else if (choice.any())
        choice.telescope = Telescope{
            "", settings.focalLength.value_or(defaultTelescopeFocalLength), 0, false, false, false};
    return "";
}

}  // namespace uf
