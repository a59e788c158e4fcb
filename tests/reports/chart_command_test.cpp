/*
 * Runs the chart command with its real page writer and judges the result from outside: the JSON
 * geometry it prints, the files it leaves and the pages as poppler's tools draw and read them.
 * chart() captures a run within this process, while program_run starts the program itself where a
 * time zone or a file size limit must apply to it alone. Positions are checked in two steps, first
 * the JSON against the ephemeris command and the page's own scale and north, then the drawn ink
 * against the JSON. Each test works in a folder from freshTestFolder().
 */
#include "reports/chart_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_capture.h"
#include "app/program_run.h"
#include "geometry/angles.h"
#include "platform/cairo/page_files.h"
#include "reports/ephemeris_command.h"

namespace uf {
namespace {

namespace fs = std::filesystem;
using program_run::freshTestFolder;
using program_run::readFile;

// The order must stay that of the ephemeris command's rows: the index of a name here picks the row
// it is compared with.
const char* const satelliteNames[] = {"Ariel", "Umbriel", "Titania", "Oberon", "Miranda"};

// The arguments go in as a list without a shell, so paths need no quoting here. The writer's two
// functions are the real ones, so the files do reach the disk.
CommandRun chart(const std::vector<std::string>& args) {
    const ChartPageWriter writer{pageOutputProblem, writePageFiles};
    return captureCommand([&] { return runChartCommand(args, writer); });
}

// Expects one JSON object a line, one line a page. Empty lines, such as one after the last
// newline, are passed over; a line that is not JSON makes parse() throw, which fails the test.
std::vector<nlohmann::json> jsonPages(const std::string& text) {
    std::vector<nlohmann::json> pages;
    for (const std::string& line : splitText(text, '\n')) {
        if (!line.empty())
            pages.push_back(nlohmann::json::parse(line));
    }
    return pages;
}

// The entries of a folder, by name.
std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before tests compare them
    // with a list. Folders are listed too, but not what is in them.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs a shell command, returning its exit status and standard output.
int shell(const std::string& command, std::string& out) {
    // The process id keeps test programs that run side by side from writing to the same file.
    const std::string file =
        (fs::temp_directory_path() / ("uranus-shell-" + std::to_string(::getpid()) + ".txt"))
            .string();
    // Error output joins the same file, so that a tool's own message can be shown when it fails.
    // The single quotes let the path hold spaces.
    const int raw = std::system((command + " >'" + file + "' 2>&1").c_str());
    out = readFile(file);
    fs::remove(file);
    // system() returns a wait status, not the exit status itself. A shell ended by a signal gives
    // -1, which no exit status from 0 to 255 can be mistaken for.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A grey picture read from a binary PGM (P5) file.
struct GreyPicture {
    // One byte a pixel, row after row from the top, 0 for black. The caller of at() keeps x and y
    // within the picture; at a width of 2100, at(3, 2) reads byte 2 * 2100 + 3 = 4203.
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

GreyPicture readPgm(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    GreyPicture picture;
    in >> magic >> picture.width >> picture.height >> maxValue;
    // Exactly one whitespace byte parts the header from the pixels. Skipping whitespace with >>
    // instead would also swallow first pixels whose value happens to be that of a space or a
    // newline.
    in.get();
    EXPECT_EQ(magic, "P5");
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    in.read(reinterpret_cast<char*>(picture.pixels.data()),
            static_cast<std::streamsize>(picture.pixels.size()));
    return picture;
}

// Where a page's own centre, scale and orientation put an offset on the sky (mm).
std::pair<double, double> predicted(const nlohmann::json& page, double sep, double pa) {
    const double east = sep * std::sin(pa * radPerDeg);
    const double north = sep * std::cos(pa * radPerDeg);
    const double theta = page["north_up_deg"].get<double>() * radPerDeg;
    const double nx = std::sin(theta), ny = -std::cos(theta);
    const bool mirrored = page["mirrored"].get<bool>();
    // East is a quarter turn from north, to the side that the mirror decides. With north_up_deg
    // 90, north is (1, 0) to the right and east (0, -1) up the page; mirrored, east is (0, 1),
    // down.
    const double ex = mirrored ? -ny : ny, ey = mirrored ? nx : -nx;
    const double scale = page["mm_per_arcsec"].get<double>();
    return {page["chart_centre_mm"][0].get<double>() + scale * (east * ex + north * nx),
            page["chart_centre_mm"][1].get<double>() + scale * (east * ey + north * ny)};
}

TEST(ChartCommand, PositionsAgreeWithTheEphemerisAndThePagesOwnGeometry) {
    const fs::path dir = freshTestFolder("uranus-chart-");
    const std::string out = (dir / "chart.pdf").string();
    struct Case {
        std::vector<std::string> options;
        double northUp;
        bool mirrored;
    };
    // The expected directions add 180 for south up and are then reflected by the mirror: 250.5 +
    // 180 = 430.5, or 70.5, becomes 360 - 70.5 = 289.5. The last case changes scale and paper and
    // must leave north alone.
    const std::vector<Case> cases = {
        {{}, 0, false},
        {{"--south-up"}, 180, false},
        {{"--mirror"}, 0, true},
        {{"--rotate", "30"}, 30, false},
        {{"--rotate", "30", "--mirror"}, 330, true},
        {{"--rotate", "250.5", "--south-up", "--mirror"}, 289.5, true},
        {{"--rotate", "90"}, 90, false},
        {{"--field", "400", "--paper", "letter"}, 0, false},
    };
    for (const char* instant : {"2026-12-22T21:00", "2007-12-07T03:00", "2043-05-01T12:30"}) {
        const CommandRun ephemeris = captureCommand([&] {
            // The ephemeris is asked for its precise places while the charts name no theory, so
            // the close tolerances below also hold the chart's default to the precise one.
            return runEphemerisCommand({"--date", instant, "--precise", "--csv", "--no-config"});
        });
        ASSERT_EQ(ephemeris.status, 0) << ephemeris.err;
        const std::vector<std::string> rows = splitText(ephemeris.out, '\n');
        // The header and one row for each of the five satellites.
        ASSERT_EQ(rows.size(), 6u);
        const std::vector<std::string> header = splitText(rows[0], ',');
        // Columns are found by name, so others may be added or moved. The name must be there: a
        // missing one gives header.size(), which is past the last column.
        const auto column = [&](const std::string& name) {
            return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                            header.begin());
        };
        for (const Case& c : cases) {
            std::vector<std::string> args = {"--start", instant, "--out", out, "--json"};
            args.insert(args.end(), c.options.begin(), c.options.end());
            const CommandRun r = chart(args);
            ASSERT_EQ(r.status, 0) << r.err;
            const std::vector<nlohmann::json> pages = jsonPages(r.out);
            ASSERT_EQ(pages.size(), 1u);
            const nlohmann::json& page = pages[0];
            SCOPED_TRACE(std::string(instant) + " " + (c.options.empty() ? "" : c.options[0]));
            EXPECT_NEAR(std::remainder(page["north_up_deg"].get<double>() - c.northUp, 360), 0,
                        1e-9);
            EXPECT_EQ(page["mirrored"].get<bool>(), c.mirrored);
            // Both sides have been through text, and the comparison allows only a few units in the
            // last place, so the CSV and the JSON must each print the day with nearly all the
            // digits of a double.
            EXPECT_DOUBLE_EQ(page["instant_jd_ut"].get<double>(),
                             std::strtod(splitText(rows[1], ',')[0].c_str(), nullptr));
            int satellites = 0;
            for (const nlohmann::json& object : page["objects"]) {
                const double sep = object["sep_arcsec"], pa = object["pa_deg"];
                // This check takes in every object, the planet as well; the ephemeris rows, used
                // further down, exist for satellites only.
                const auto [x, y] = predicted(page, sep, pa);
                EXPECT_NEAR(object["x_mm"].get<double>(), x, 1e-6) << object["name"];
                EXPECT_NEAR(object["y_mm"].get<double>(), y, 1e-6) << object["name"];
                if (object["kind"] != "satellite")
                    continue;
                ++satellites;
                // The name is searched for as a std::string, so the characters are compared and
                // not the pointers. An unknown name gives 5, which the next check stops before it
                // is used as an index.
                const int i =
                    static_cast<int>(std::find(std::begin(satelliteNames), std::end(satelliteNames),
                                               object["name"].get<std::string>()) -
                                     std::begin(satelliteNames));
                ASSERT_LT(i, 5);
                const std::vector<std::string> row = splitText(rows[1 + i], ',');
                EXPECT_NEAR(sep, std::strtod(row[column("sep_arcsec")].c_str(), nullptr), 1e-9);
                EXPECT_NEAR(pa, std::strtod(row[column("pa_deg")].c_str(), nullptr), 1e-9);
                EXPECT_NEAR(object["mag"].get<double>(),
                            std::strtod(row[column("magnitude")].c_str(), nullptr), 1e-12);
            }
            // The loop only looks at objects that are present, so a satellite left off the page is
            // caught here.
            EXPECT_EQ(satellites, 5);
        }
    }
}

TEST(ChartCommand, ThePdfHasInkAtEveryObjectAndReadsAsText) {
    const fs::path dir = freshTestFolder("uranus-chart-");
    const CommandRun r = chart({"--start", "2034-03-09T00:00", "--out", (dir / "c.pdf").string(),
                                "--json", "--stars", "--rotate", "20", "--site", "52.1,4.5"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json page = jsonPages(r.out).at(0);
    std::string text;
    // At 254 dots an inch of 25.4 mm a pixel is 0.1 mm, so a place in mm times 10 is a place in
    // pixels, and A4's 210 mm make 2100 of them.
    ASSERT_EQ(shell("pdftoppm -r 254 -gray '" + (dir / "c.pdf").string() + "' '" +
                        (dir / "page").string() + "'",
                    text),
              0)
        << text;
    // pdftoppm adds the page number to the name it is given.
    const GreyPicture picture = readPgm(dir / "page-1.pgm");
    ASSERT_NEAR(picture.width, 2100, 1);  // 10 pixels a millimetre
    int stars = 0;
    for (const nlohmann::json& object : page["objects"]) {
        // Dark ink within 0.5 mm (5 pixels) of the object's place.
        const int cx = static_cast<int>(std::lround(object["x_mm"].get<double>() * 10 - 0.5));
        // Pixel k covers k/10 to (k + 1)/10 mm and has its centre half a pixel on, hence the 0.5:
        // 105.04 mm gives 1050.4 - 0.5 = 1049.9, rounded to pixel 1050, which covers 105.0 to
        // 105.1.
        const int cy = static_cast<int>(std::lround(object["y_mm"].get<double>() * 10 - 0.5));
        int darkest = 255;
        for (int y = cy - 5; y <= cy + 5; ++y) {
            for (int x = cx - 5; x <= cx + 5; ++x) {
                // Keeps the search to a circle: 25 is the square of 5 pixels, so the corners of
                // the square are left out.
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 25)
                    darkest = std::min(darkest, picture.at(x, y));
            }
        }
        // Black dots; the disc in its light grey.
        EXPECT_LT(darkest, object["kind"] == "planet" ? 230 : 128)
            << object["name"] << " at " << object["x_mm"] << ", " << object["y_mm"];
        stars += object["kind"] == "star" ? 1 : 0;
    }
    // Without a star on the page the check of the stars' ink would have passed without testing
    // one.
    EXPECT_GT(stars, 0);

    // The last "-" sends the text to standard output, where shell() picks it up. The -layout
    // option keeps a table row on one line, which the search for rows below relies on.
    ASSERT_EQ(shell("pdftotext -layout '" + (dir / "c.pdf").string() + "' -", text), 0);
    EXPECT_NE(text.find("2034-03-09 00:00:00 UT"), std::string::npos) << text;
    EXPECT_NE(text.find("52.100 N, 4.500 E"), std::string::npos) << text;
    EXPECT_NE(text.find("altitude"), std::string::npos);
    for (const nlohmann::json& object : page["objects"]) {
        if (object["kind"] != "satellite")
            continue;
        // The table's row: the name, the separation and the position angle to a tenth.
        char sep[32], pa[32];
        // Rounded in the same way as the table prints it, so that the comparison can be made on
        // text.
        std::snprintf(sep, sizeof sep, "%.1f", object["sep_arcsec"].get<double>());
        std::snprintf(pa, sizeof pa, "%.1f", object["pa_deg"].get<double>());
        bool found = false;
        for (const std::string& line : splitText(text, '\n')) {
            // rfind() from position 0 asks whether the line begins with the name; the space after
            // it rules out longer words. The separation and the angle must stand on that same
            // line.
            if (line.rfind(object["name"].get<std::string>() + " ", 0) == 0 &&
                line.find(sep) != std::string::npos && line.find(pa) != std::string::npos)
                found = true;
        }
        EXPECT_TRUE(found) << object["name"] << " " << sep << " " << pa << "\n" << text;
    }
    for (const char* name : satelliteNames)
        EXPECT_GE(std::count(text.begin(), text.end(), name[0]), 1);
}

// Dark ink within `radius` pixels of (x, y) mm on a page rasterised at 10 pixels a millimetre.
bool inkNear(const GreyPicture& picture, double xMm, double yMm, int radius, int darker) {
    // Searches a square, not a circle: a radius of 3 looks at 7 x 7 pixels, or 0.7 mm each way.
    // Pixels beyond the edge of the picture are skipped, so a place near or off the page is a
    // plain false.
    const int cx = static_cast<int>(std::lround(xMm * 10 - 0.5));
    const int cy = static_cast<int>(std::lround(yMm * 10 - 0.5));
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            if (x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
                picture.at(x, y) < darker)
                return true;
        }
    }
    return false;
}

TEST(ChartCommand, TheEquipmentsFieldCircleAndSensorFrameAreOnTheSky) {
    const fs::path dir = freshTestFolder("uranus-chart-");
    std::string text;
    // An eyepiece of 9 mm and 82 degrees behind 2032 mm: 226x, a true field of 1307": the page is
    // that field wide with a margin, its circle drawn at the field's radius.
    {
        const CommandRun r =
            chart({"--start", "2026-12-22T21:00", "--telescope", "2032,203", "--eyepiece", "9,82",
                   "--out", (dir / "eyepiece.pdf").string(), "--json", "--no-config"});
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json page = jsonPages(r.out).at(0);
        // The magnification is 2032 / 9 = 225.8, and 82 / 225.8 = 0.3632 degrees, or 1307.5 arc
        // seconds.
        const double field = 82.0 / (2032.0 / 9.0) * 3600;
        const double scale = page["mm_per_arcsec"].get<double>();
        // The field with its margin of 8 percent fills the 186 mm: 186 / (1307.5 * 1.08) = 0.1317
        // mm an arc second.
        EXPECT_NEAR(scale, 186 / (field * 1.08), 1e-9);
        ASSERT_EQ(shell("pdftoppm -r 254 -gray '" + (dir / "eyepiece.pdf").string() + "' '" +
                            (dir / "eyepiece").string() + "'",
                        text),
                  0);
        const GreyPicture picture = readPgm(dir / "eyepiece-1.pgm");
        const double cx = page["chart_centre_mm"][0], cy = page["chart_centre_mm"][1];
        // The field cancels out: 186 / 2 / 1.08 = 86.1 mm on paper, whatever the eyepiece.
        const double radius = field / 2 * scale;
        // Four directions of length 1 from the centre, with y down the page: top, right, bottom
        // and one slanting (0.36 + 0.64 = 1). The limit of 200 lets a grey line count as ink.
        for (const auto& [dx, dy] :
             std::vector<std::pair<double, double>>{{0, -1}, {1, 0}, {0, 1}, {-0.6, 0.8}})
            EXPECT_TRUE(inkNear(picture, cx + radius * dx, cy + radius * dy, 3, 200))
                << dx << ", " << dy;
        // A place 8.6 mm inside the circle must be blank, so a filled disc or a page grey all over
        // does not pass for a circle.
        EXPECT_FALSE(inkNear(picture, cx + radius * 0.9, cy, 3, 200));
        ASSERT_EQ(shell("pdftotext '" + (dir / "eyepiece.pdf").string() + "' -", text), 0);
        // The printed values are the rounded ones: 225.8 becomes 226x, and 1307.5 / 60 = 21.79
        // becomes 21.8'.
        EXPECT_NE(text.find("226x, field 21.8'"), std::string::npos) << text;
    }
    // A sensor of 3000 x 2000 pixels of 3.76 um at 1000 mm, its up direction at PA 30, on a chart
    // turned and mirrored: its corners where the page's own geometry puts them.
    {
        const CommandRun r =
            chart({"--start", "2026-12-22T21:00", "--telescope", "1000,200", "--camera",
                   "3000,2000,3.76", "--camera-rotation", "30", "--rotate", "75", "--mirror",
                   "--out", (dir / "camera.pdf").string(), "--json", "--no-config"});
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json page = jsonPages(r.out).at(0);
        ASSERT_EQ(shell("pdftoppm -r 254 -gray '" + (dir / "camera.pdf").string() + "' '" +
                            (dir / "camera").string() + "'",
                        text),
                  0);
        const GreyPicture picture = readPgm(dir / "camera-1.pgm");
        // Half the sensor's sides on the sky, arc seconds, and the corner's angle from its up.
        const double halfWidth = 3000 * 3.76e-3 / 1000 * 206264.806 / 2;
        // 2000 pixels of 0.00376 mm are 7.52 mm; over 1000 mm of focal length that is 0.00752
        // radians, or 1551", half of it 775.6". The width gives 1163.3" in the same way.
        const double halfHeight = 2000 * 3.76e-3 / 1000 * 206264.806 / 2;
        for (const auto& [across, up] :
             std::vector<std::pair<double, double>>{{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}) {
            // The image's up at PA 30, its right hand at PA 30 - 90 (west of up, not mirrored).
            const double east = up * halfHeight * std::sin(30 * radPerDeg) +
                                across * halfWidth * std::sin(-60 * radPerDeg);
            // For the corner (1, 1) east is 387.8 - 1007.5 = -619.7 and north 671.7 + 581.7 =
            // 1253.3, which makes a separation of 1398" at PA -26.3.
            const double north = up * halfHeight * std::cos(30 * radPerDeg) +
                                 across * halfWidth * std::cos(-60 * radPerDeg);
            const double sep = std::hypot(east, north);
            // East goes first because position angle starts at north. The result may be negative,
            // which does no harm, as predicted() only takes its sine and cosine.
            const double pa = std::atan2(east, north) / radPerDeg;
            // The chart's own turn of 75 and its mirror enter only here, through the page's north
            // direction; the sensor's angle is one on the sky and does not depend on them.
            const auto [x, y] = predicted(page, sep, pa);
            // Within the box: the page is as wide as the frame turned on the sky, with a margin.
            EXPECT_TRUE(x > 12 && x < 198 && y > 42 && y < 228) << x << ", " << y;
            EXPECT_TRUE(inkNear(picture, x, y, 4, 200)) << across << ", " << up;
        }
        ASSERT_EQ(shell("pdftotext '" + (dir / "camera.pdf").string() + "' -", text), 0);
        // One pixel is 0.00376 / 1000 * 206264.806 = 0.776", printed as 0.78.
        EXPECT_NE(text.find("0.78\"/px, up at PA 30.0"), std::string::npos) << text;
    }
}

TEST(ChartCommand, AnEveningIsAPageAnInstant) {
    const fs::path dir = freshTestFolder("uranus-chart-");
    // Twelve instants half an hour apart: the last is 18:00 + 11 * 0.5 h = 23:30, which is looked
    // for on page 12 below. The zenith needs a place on Earth, so --site has to go with
    // --zenith-up.
    const CommandRun r = chart({"--start", "2026-12-22T18:00", "--count", "12", "--step-hours",
                                "0.5", "--out", (dir / "evening.pdf").string(), "--json",
                                "--zenith-up", "--site", "52.1,4.5", "--local"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<nlohmann::json> pages = jsonPages(r.out);
    ASSERT_EQ(pages.size(), 12u);
    for (std::size_t k = 1; k < pages.size(); ++k) {
        // Near 2.46 million a double moves in steps of about 4.7e-10 day, so this tolerance of
        // 1e-9 leaves room for little more than rounding.
        EXPECT_NEAR(
            pages[k]["instant_jd_ut"].get<double>() - pages[k - 1]["instant_jd_ut"].get<double>(),
            0.5 / 24, 1e-9);
        // The chart turns with the zenith through the evening.
        EXPECT_NE(pages[k]["north_up_deg"], pages[k - 1]["north_up_deg"]);
    }
    std::string info;
    ASSERT_EQ(shell("pdfinfo '" + (dir / "evening.pdf").string() + "'", info), 0);
    EXPECT_NE(info.find("Pages:           12\n"), std::string::npos) << info;
    // Reading page 12 alone shows that the last instant is on the last page and not just somewhere
    // in the file.
    ASSERT_EQ(shell("pdftotext -f 12 -l 12 '" + (dir / "evening.pdf").string() + "' -", info), 0);
    EXPECT_NE(info.find("2026-12-22 23:30:00 UT"), std::string::npos) << info;
    EXPECT_NE(info.find("zenith up"), std::string::npos) << info;

    // The instant in the local zone too, with the zone's name.
    const program_run::RunResult local =
        program_run::runProgram(dir, "chart --start 2026-12-22T21:00 --local --out local.pdf",
                                "TZ=Europe/Amsterdam " + program_run::cairoEnvironment());
    ASSERT_EQ(local.status, 0) << local.stderrText;
    ASSERT_EQ(shell("pdftotext '" + (dir / "local.pdf").string() + "' -", info), 0);
    // CET is one hour ahead of UT, so 21:00 becomes 22:00 on the same date.
    EXPECT_NE(info.find("(local time 2026-12-22 22:00:00 CET)"), std::string::npos) << info;
}

TEST(ChartCommand, PngAndSvgPagesAreAFileEachNumberedWhenSeveral) {
    const fs::path dir = freshTestFolder("uranus-chart-");
    ASSERT_EQ(
        chart({"--start", "2026-12-22", "--count", "3", "--out", (dir / "c.png").string()}).status,
        0);
    ASSERT_EQ(
        chart({"--start", "2026-12-22", "--count", "12", "--out", (dir / "s.SVG").string()}).status,
        0);
    ASSERT_EQ(chart({"--start", "2026-12-22", "--out", (dir / "one.png").string()}).status, 0);
    // A single page keeps the name it was given; several get a number before the extension, whose
    // capitals are kept.
    std::vector<std::string> expected = {"c-1.png", "c-2.png", "c-3.png", "one.png"};
    for (int k = 1; k <= 12; ++k) {
        char name[16];
        // The number is as wide as the count needs: 3 pages give c-1, 12 pages give s-01, so that
        // the names sort in page order.
        std::snprintf(name, sizeof name, "s-%02d.SVG", k);
        expected.push_back(name);
    }
    // entriesOf() returns sorted names, so the expected list needs the same order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entriesOf(dir), expected);
    // A PNG file starts with one byte that is not text, followed by the letters PNG.
    EXPECT_EQ(readFile(dir / "one.png").substr(1, 3), "PNG");
    EXPECT_NE(readFile(dir / "s-01.SVG").find("<svg"), std::string::npos);
}

TEST(ChartCommand, BadOutputsAndCountsAreRefusedWithNothingLeftBehind) {
    const fs::path dir = freshTestFolder("uranus-chart-");
    // A folder that bears the name of a PDF, for the case where the output exists but is not a
    // file.
    fs::create_directory(dir / "folder.pdf");
    // The cases start with outputs that cannot be written, go on to counts and values out of range
    // and to options that clash or lack the one they need, and end with a missing --start and a
    // missing --out. An option that gains a new limit or dependence belongs here.
    const std::vector<std::vector<std::string>> cases = {
        {"--start", "2026-12-22", "--out", (dir / "chart.jpg").string()},
        {"--start", "2026-12-22", "--out", (dir / "chart").string()},
        {"--start", "2026-12-22", "--out", (dir / "folder.pdf").string()},
        {"--start", "2026-12-22", "--out", (dir / "missing" / "chart.pdf").string()},
        {"--start", "2026-12-22", "--out", "/dev/null.pdf/x.pdf"},
        {"--start", "2026-12-22", "--out", (dir / "c.pdf").string(), "--count", "1001"},
        {"--start", "2026-12-22", "--out", (dir / "c.pdf").string(), "--count", "0"},
        {"--start", "2026-12-22", "--out", (dir / "c.pdf").string(), "--paper", "a3"},
        {"--start", "2026-12-22", "--out", (dir / "c.pdf").string(), "--field", "0"},
        {"--start", "2026-12-22", "--out", (dir / "c.pdf").string(), "--zenith-up"},
        {"--start", "2026-12-22", "--out", (dir / "c.pdf").string(), "--stars", "--chart-theory"},
        {"--start", "2026-12-22", "--out", (dir / "c.pdf").string(), "--precise", "--chart-theory"},
        {"--start", "yesterday", "--out", (dir / "c.pdf").string()},
        {"--start", "2026-12-22", "--out", (dir / "c.pdf").string(), "--eyepiece", "nosuch"},
        {"--start", "2026-12-22", "--out", (dir / "c.pdf").string(), "--camera-rotation", "30"},
        {"--start", "2026-12-22", "--out", (dir / "c.pdf").string(), "--telescope", "0,0"},
        {"--out", (dir / "c.pdf").string()},
        {"--start", "2026-12-22"},
    };
    expectUsageErrors(chart, cases, "uranus-finder chart: ");
    // Only the folder made above may remain, so a refused command must not have created its output
    // or a temporary file beside it; the next check looks inside that folder too.
    EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"folder.pdf"});
    EXPECT_TRUE(fs::is_empty(dir / "folder.pdf"));
}

TEST(ChartCommand, AWriteThatFailsLeavesTheOldFileWhole) {
    const fs::path dir = freshTestFolder("uranus-chart-");
    {
        // The braces close the stream, which puts the old text on disk before the program starts.
        std::ofstream old(dir / "chart.pdf");
        old << "the old chart";
    }
    // A file size limit of 2 KiB (SIGXFSZ ignored, so that the write fails instead).
    const program_run::RunResult r = program_run::runProgramWith(
        dir, "chart --start 2026-12-22 --out chart.pdf", program_run::cairoEnvironment(), "",
        "trap '' XFSZ; ulimit -f 2;");
    // A failed write is status 1 with a single line of explanation. A program killed by the signal
    // would not get as far as either.
    EXPECT_EQ(r.status, 1) << r.stderrText;
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
    EXPECT_NE(r.stderrText.find("cannot write"), std::string::npos) << r.stderrText;
    // Emptying chart.pdf before the new page is complete would lose this text.
    EXPECT_EQ(readFile(dir / "chart.pdf"), "the old chart");
    // Besides the old chart only the two text files of the run may be there; a half-written page
    // left in the folder would add a name.
    EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"chart.pdf", "stderr.txt", "stdout.txt"}));
}

}  // namespace
}  // namespace uf
