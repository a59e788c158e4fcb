/*
 * Runs the identify command: the arguments become an IdentifyRequest, the photograph and any star
 * catalogue are read, identifyPhoto makes the record, and the record goes to an optional annotated
 * PNG and then to standard output in one of four formats. Bad option values are thrown as Usage
 * from the parsing helpers and turned into messages in runIdentifyCommand; later failures come
 * back through a shared error string. Options are checked before any photograph is opened, and the
 * picture is written before the text.
 */
#include "identify_command/identify_command.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>

#include "cli/output_check.h"
#include "data/reference_data.h"
#include "ephemeris/built_in_stars.h"
#include "identify_command/annotated_photo.h"
#include "identify_command/identify_record.h"
#include "identify_command/identify_writers.h"
#include "identify_command/mpc_record.h"
#include "numbers/decimal_conversion.h"
#include "platform/input_file.h"
#include "platform/photo/photo.h"
#include "platform/star_file_input.h"
#include "settings/equipment.h"
#include "settings/settings.h"
#include "settings/settings_options.h"
#include "time/julian_day.h"
#include "time/ut_date_text.h"

namespace uf {
namespace {

// Thrown for an option whose value parses as text but makes no sense. runIdentifyCommand catches
// it, puts the command's name before the message and a pointer to --help after it.
struct Usage {
    std::string message;
};

// Throws Usage with the reason when the text is not a valid date and time, so a returned value
// comes from a date that parsed.
double julianDayOfText(const std::string& text) {
    WrittenDate date;
    const DateProblem problem = parseUtDateTime(text, date);
    if (problem != DateProblem::none)
        throw Usage{"--time: '" + text + "' " + dateProblemText(problem)};
    return writtenJulianDay(date);
}

// "A,B": two finite numbers, or nullopt.
std::optional<std::pair<double, double>> numberPair(const std::string& text) {
    // Only the first comma splits, so everything after it, further commas included, must parse as
    // the second number.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const std::optional<double> a = parseFiniteNumber(text.substr(0, comma));
    const std::optional<double> b = parseFiniteNumber(text.substr(comma + 1));
    if (!a || !b)
        return std::nullopt;
    return std::make_pair(*a, *b);
}

// The words of the options after they parse, checked and made into the request.
struct Words {
    // These options are kept as text because they need checks or conversions that the option
    // parser does not make. An empty string means that the option was not given.
    std::string timeText, planetText, rotationText, mirroredText, mpcText, telescopeText,
        cameraText;
    bool csv = false, json = false;
    bool noConfig = false;  // the settings file is read for --camera and --telescope alone
};

// The scale of --camera at the focal length of --telescope (each a table of the settings file or
// values; a telescope not given is the file's default, or the eyepiece view's focal length).
void scaleOfEquipment(const Words& words, IdentifyRequest& request) {
    // Each value is checked on its own before the settings are read, so that the message can name
    // the option at fault.
    for (const auto& [kind, value] : {std::make_pair("telescope", &words.telescopeText),
                                      std::make_pair("camera", &words.cameraText)}) {
        if (value->empty())
            continue;
        const std::string problem = equipmentValueProblem(kind, *value);
        if (!problem.empty())
            throw Usage{std::string("--") + kind + ": '" + *value + "' " + problem};
    }
    if (words.cameraText.empty())
        throw Usage{"--telescope: give --camera too, for the scale of its pixels"};
    Settings given;
    // An unset telescope, unlike an empty name, leaves the choice to the settings. The camera has
    // no such fallback here: a telescope without one was refused above.
    given.telescope = words.telescopeText.empty() ? std::nullopt
                                                  : std::optional<std::string>(words.telescopeText);
    given.camera = words.cameraText;
    Settings settings;
    std::string problem;
    if (!runSettings(given, words.noConfig, settings, problem))
        throw Usage{problem};
    // The telescope and the camera alone: the file's default eyepiece is the chart's.
    Settings chosen;
    chosen.telescope = settings.telescope;
    chosen.camera = settings.camera;
    chosen.focalLength = settings.focalLength;
    chosen.equipment = settings.equipment;
    EquipmentChoice choice;
    problem = chooseEquipment(chosen, choice);
    if (!problem.empty())
        throw Usage{problem};
    // Both are needed for a scale, and a good camera name alone does not ensure a telescope: the
    // settings may offer none.
    if (!choice.telescope || !choice.camera)
        throw Usage{"--camera: no telescope to give its scale (give --telescope)"};
    request.scale = arcsecPerPixel(*choice.telescope, choice.barlowOrNone(), *choice.camera);
    // Relative, and the same 10 per cent that the help of --telescope states, so the two must
    // change together: a scale of 0.50 stands for 0.45 to 0.55.
    request.scaleTolerance = 0.10;
}

// Declares the options, parses, then checks and converts the values. The options are bound by
// reference to request and words, so nothing can be read from them before app.parse. The caller
// owns app because it still needs it to print the help after an exception has left this function.
IdentifyRequest parseRequest(const std::vector<std::string>& args, CLI::App& app) {
    IdentifyRequest request;
    Words words;
    app.add_option("IMAGE", request.image, "the photograph: FITS, PNG, JPEG or TIFF")->required();
    app.add_option("--time", words.timeText,
                   "the start of the exposure, YYYY-MM-DDTHH:MM[:SS] Universal Time (instead of "
                   "the file's)");
    app.add_option("--exposure", request.exposure,
                   "the exposure (or the stack's span), seconds (instead of the file's)");
    CLI::Option* scale =
        app.add_option("--scale", request.scale, "the scale, arc seconds per pixel");
    CLI::Option* focal =
        app.add_option("--focal-length", request.focalLength, "the focal length, millimetres");
    CLI::Option* pixel =
        app.add_option("--pixel-size", request.pixelSize, "the pixel size, micrometres");
    // The scale may come from one source only: --scale, the pair of focal length and pixel size,
    // or the equipment. The pair is complete or absent, as each option needs the other.
    scale->excludes(focal)->excludes(pixel);
    focal->needs(pixel);
    pixel->needs(focal);
    app.add_option("--planet", words.planetText,
                   "X,Y: the planet's centre, pixels along the file's axes from 0 (instead of the "
                   "brightest thing in the image)");
    app.add_option("--rotation", words.rotationText,
                   "DEG[,TOLERANCE]: the position angle of the image's up as shown, degrees from "
                   "north through east, within 5 degrees or TOLERANCE");
    app.add_option("--mirrored", words.mirroredText,
                   "yes or no: whether the image as shown is mirrored (a diagonal mirror)");
    CLI::Option* telescope = app.add_option(
        "--telescope", words.telescopeText,
        "the telescope that took the photograph, for the scale with --camera (within 10 %): the "
        "name of a [[telescope]] table of the settings file, or FL_MM,APERTURE_MM");
    CLI::Option* camera = app.add_option(
        "--camera", words.cameraText,
        "the camera that took it, for the scale from its pixel size and binning at the "
        "telescope's focal length: the name of a [[camera]] table of the settings file, or "
        "WIDTH_PX,HEIGHT_PX,PIXEL_UM");
    // Excluding one half of the pair is enough for each: --camera with --focal-length also fails,
    // because --focal-length needs --pixel-size, which --camera excludes.
    telescope->excludes(scale)->excludes(focal);
    camera->excludes(scale)->excludes(pixel);
    app.add_option("--out", request.out, "write the annotated photograph (PNG) to this file");
    CLI::Option* csv = app.add_flag("--csv", words.csv, "the table as CSV");
    CLI::Option* json = app.add_flag("--json", words.json, "the result as one JSON object");
    CLI::Option* mpc = app.add_option(
        "--mpc", words.mpcText,
        "CODE: each named satellite's place as an 80-column MPC optical record from the "
        "observatory of this code");
    // At most one output format can be chosen; with none of the three, request.output keeps its
    // default.
    csv->excludes(json)->excludes(mpc);
    json->excludes(mpc);
    app.add_flag("--no-config", words.noConfig, "ignore the settings file");
    CLI::Option* stars =
        app.add_option("--stars", request.starFile,
                       "name the field stars where they fall: the built-in Tycho-2 stars, and with "
                       "FILE those of a CSV catalogue (as the chart's --stars reads it)")
            ->expected(0, 1);
    // This overload of CLI11's parse takes its arguments from the back of the vector, so they have
    // to be handed over in reverse order.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
    // Counted rather than judged by starFile, which is empty both when --stars is absent and when
    // it is given without a FILE.
    request.stars = stars->count() > 0;
    // Written as the negation of the valid range, here and in the checks below, so that a NaN is
    // refused too: each comparison with it is false. An exposure of zero is accepted, whereas a
    // scale or a length must be above zero.
    if (request.exposure && !(*request.exposure >= 0 && *request.exposure < 1e6))
        throw Usage{"--exposure: give the seconds of the exposure, 0 or more"};
    if (request.scale && !(*request.scale > 0 && *request.scale < 1000))
        throw Usage{"--scale: give the arc seconds per pixel, more than 0"};
    if (request.focalLength && !(*request.focalLength > 0 && *request.focalLength < 1e6))
        throw Usage{"--focal-length: give the millimetres, more than 0"};
    if (request.pixelSize && !(*request.pixelSize > 0 && *request.pixelSize < 1e4))
        throw Usage{"--pixel-size: give the micrometres, more than 0"};
    if (!words.planetText.empty()) {
        request.planet = numberPair(words.planetText);
        // The lower limit is -0.5 because whole numbers are pixel centres, so the first pixel
        // begins half a pixel before 0. An upper limit cannot be checked here, as the photograph
        // has not been read.
        if (!request.planet || request.planet->first < -0.5 || request.planet->second < -0.5)
            throw Usage{"--planet: '" + words.planetText +
                        "' is not X,Y (the planet's pixel, 0 or more)"};
    }
    if (!words.rotationText.empty()) {
        // The text is tried both as one number and as a pair: "12" sets the angle and leaves the
        // tolerance at its default, "12,3" sets both, and "12,0" is refused for its tolerance.
        const std::optional<double> alone = parseFiniteNumber(words.rotationText);
        const std::optional<std::pair<double, double>> pair = numberPair(words.rotationText);
        if (alone) {
            request.rotationDeg = *alone;
        } else if (pair && pair->second > 0 && pair->second <= 90) {
            request.rotationDeg = pair->first;
            request.rotationToleranceDeg = pair->second;
        } else {
            throw Usage{"--rotation: '" + words.rotationText +
                        "' is not DEG or DEG,TOLERANCE (a tolerance of more than 0 to 90 degrees)"};
        }
        // The inner fmod keeps the sign of the angle, so a turn is added and the remainder taken
        // again to reach [0, 360): -90 becomes 270, and 725 becomes 5.
        request.rotationDeg = std::fmod(std::fmod(*request.rotationDeg, 360.0) + 360.0, 360.0);
    }
    if (!words.mirroredText.empty()) {
        if (words.mirroredText != "yes" && words.mirroredText != "no")
            throw Usage{"--mirrored: '" + words.mirroredText + "' is not yes or no"};
        // Stays unset when the option is absent, which means unknown and is not the same as "no".
        request.mirrored = words.mirroredText == "yes";
    }
    // Testing the count rather than the text makes an empty code reach the check and be refused,
    // instead of passing as if --mpc had not been given.
    if (mpc->count() > 0) {
        if (!isObservatoryCode(words.mpcText))
            throw Usage{"--mpc: '" + words.mpcText +
                        "' is not an observatory code (three digits or capital letters)"};
        request.observatory = words.mpcText;
        request.output = IdentifyRequest::Output::mpc;
    } else if (words.csv) {
        request.output = IdentifyRequest::Output::csv;
    } else if (words.json) {
        request.output = IdentifyRequest::Output::json;
    }
    if (!words.timeText.empty())
        request.startJulianDay = julianDayOfText(words.timeText);
    // The option rules above ensure that --scale was not given along with these, so the scale
    // worked out from the equipment replaces nothing the user typed.
    if (camera->count() > 0 || telescope->count() > 0)
        scaleOfEquipment(words, request);
    return request;
}

// The caption of the annotated picture: the instant, the scale and orientation, the fit's
// residual and how many satellites were named of those predicted in the frame.
std::vector<std::string> captionOf(const Photo& photo, const IdentifyRecord& record) {
    std::vector<std::string> lines;
    lines.push_back(dateTimeText(record.julianDay) + " UT");
    char text[120];
    if (record.map) {
        std::snprintf(text, sizeof text, "%.3f\"/px, up at PA %.1f, %s", record.scale,
                      record.rotationDeg, record.mirrored ? "mirrored" : "not mirrored");
        lines.push_back(text);
    }
    // The sum takes the squared length of each residual, east and north together, so the result is
    // the rms separation. Residuals of (0.3, 0.4) and (0, 0) give sqrt(0.25 / 2), shown as 0.35. A
    // named source without a finite residual enters neither the sum nor the count.
    double sum = 0;
    int named = 0;
    for (const IdentifiedSource& s : record.sources)
        if (s.satellite >= 0 && std::isfinite(s.residual.east)) {
            sum += s.residual.east * s.residual.east + s.residual.north * s.residual.north;
            ++named;
        }
    int inFrame = 0;
    // Each test adds 0 or 1. A coordinate that is NaN fails the comparisons and so does not count
    // as in the frame.
    for (const auto& [x, y] : record.predictedPixels)
        inFrame += x >= 0 && y >= 0 && x < photo.width && y < photo.height;
    // Also keeps the mean from dividing by zero when no source was named.
    if (named > 0) {
        std::snprintf(text, sizeof text, "fit residual %.2f\" rms", std::sqrt(sum / named));
        lines.push_back(text);
    }
    // A satellite can be found just inside the edge while its predicted place falls just outside.
    // The larger of the two counts is shown as the total, so the line never reads "3 of 2".
    if (record.identified) {
        std::snprintf(text, sizeof text, "%d of %d satellites in the frame named", named,
                      std::max(named, inFrame));
        lines.push_back(text);
    } else {
        lines.push_back("not identified");
    }
    return lines;
}

// The annotated picture of the record.
bool writePicture(const IdentifyRequest& request, const Photo& photo, const IdentifyRecord& record,
                  std::string& error) {
    // picture keeps references to photo and to record.detection, so both must live until it is
    // written. It has one name for each of record.sources, and the drawing looks those names up by
    // the same index in the detection's sources.
    AnnotatedPhoto picture{photo, record.detection, record.sources.size()};
    std::vector<bool> found(record.predictedPixels.size(), false);
    for (std::size_t j = 0; j < record.sources.size(); ++j) {
        picture.names[j] = record.sources[j].name;
        const int k = record.sources[j].satellite;
        // Leaves out sources that are no satellite, and any satellite index when the record holds
        // no predicted pixels, in which case found is empty.
        if (k >= 0 && static_cast<std::size_t>(k) < found.size())
            found[static_cast<std::size_t>(k)] = true;
    }
    picture.map = record.map;
    const ReferenceData data = loadReferenceData();
    // predictedPixels, found and the reference satellites share the index k, so the predictions
    // must stay in the order of the reference data.
    for (std::size_t k = 0; k < record.predictedPixels.size(); ++k)
        picture.predicted.push_back({record.predictedPixels[k].first,
                                     record.predictedPixels[k].second,
                                     trimmedName(data.satellites[k].name), found[k]});
    picture.caption = captionOf(photo, record);
    return writeAnnotatedPhoto(request.out, picture, error);
}

}  // namespace

// Returns 0 when the satellites were identified or the help was shown, 1 when they were not
// identified or an output could not be written, and 2 when the options or the input were refused.
int runIdentifyCommand(const std::vector<std::string>& args) {
    CLI::App app{
        "Names the satellites of Uranus in a photograph and measures each against its "
        "predicted place.",
        "uranus-finder identify"};
    IdentifyRequest request;
    try {
        request = parseRequest(args, app);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return flushStandardOutput("uranus-finder identify") ? 0 : 1;
    } catch (const CLI::ParseError& error) {
        std::cerr << "uranus-finder identify: " << error.what()
                  << " (uranus-finder identify --help)\n";
        return 2;
    } catch (const Usage& usage) {
        std::cerr << "uranus-finder identify: " << usage.message
                  << " (uranus-finder identify --help)\n";
        return 2;
    }
    auto fail = [](const std::string& message) {
        std::cerr << "uranus-finder identify: " << message << "\n";
        return 2;
    };

    // Written over the photograph, --out would lose it: refused by the file, whatever names it.
    if (!request.out.empty() && sameExistingFile(request.out, request.image))
        return fail("--out: '" + request.out + "' is the photograph " + request.image +
                    " itself; give another file");

    std::string error;
    std::vector<CatalogueStar> catalogue;
    // The built-in stars come first and those of the user's file are added after them, without
    // merging a star present in both. A bare --stars leaves starFile empty and uses the built-in
    // ones alone.
    if (request.stars) {
        catalogue = builtInStars();
        std::vector<CatalogueStar> own;
        if (!request.starFile.empty() && !readStarFile(request.starFile, own, error))
            return fail(error);
        catalogue.insert(catalogue.end(), own.begin(), own.end());
    }
    const std::optional<Photo> photo = readPhotoFile(request.image, error);
    if (!photo)
        return fail(error);
    // No record means that the identification could not be carried out, and ends with 2. A
    // photograph whose satellites were not recognised still gives a record, which is drawn and
    // printed like any other before the 1 at the end.
    const std::optional<IdentifyRecord> record = identifyPhoto(request, *photo, catalogue, error);
    if (!record)
        return fail(error);
    // Done before anything is printed, so a picture that cannot be written ends the command with
    // nothing on standard output.
    if (!request.out.empty() && !writePicture(request, *photo, *record, error)) {
        std::cerr << "uranus-finder identify: " << error << "\n";
        return 1;
    }

    // The whole text is built in memory first, so the four writers share one stream and one check
    // of the final write.
    std::ostringstream out;
    switch (request.output) {
        case IdentifyRequest::Output::table:
            writeIdentifyTable(out, *record);
            break;
        case IdentifyRequest::Output::csv:
            writeIdentifyCsv(out, *record);
            break;
        case IdentifyRequest::Output::json:
            writeIdentifyJson(out, *record);
            break;
        case IdentifyRequest::Output::mpc:
            writeMpcRecords(out, *record, request.observatory);
            break;
    }
    std::cout << out.str();
    // Output that could not be delivered counts as a failure even when the identification
    // succeeded, so a script does not take a cut table for a full one.
    if (!flushStandardOutput("uranus-finder identify"))
        return 1;
    // The reason goes to standard error, after the result, so that CSV, JSON or MPC output on
    // standard output stays free of messages.
    if (!record->identified) {
        std::cerr << "uranus-finder identify: not identified: " << record->reason << "\n";
        return 1;
    }
    return 0;
}

}  // namespace uf
