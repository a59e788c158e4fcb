// A small program for the window test: opens the real window, reads a line of two numbers and
// then single keys through the Console, paces a few animation passes, and writes what it
// received and showed into files of the directory given on its command line.
//
//   window-probe DIR [SCALE] [night]
//
// DIR/ready      written once the window shows its first picture
// DIR/keys.txt   the codes of the keys received after the line input, one key a line
// DIR/screen.txt the screen's text when q was pressed
// DIR/frame.txt  "frame ok" when the window's pixels are the picture scaled and centred (in the
//                night palette with "night"; then "red only" follows when no pixel has green
//                or blue)
// DIR/exit.txt   "exit N" when the run ended through ProgramExit (the window was closed)
// (This file is not named .cpp so that the test executable's glob leaves it out: it has a main.)
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/palette.h"
#include "console/screen_text.h"
#include "platform/window_backend.h"
#include "platform/window_frame.h"

namespace {

using namespace uf;

// "frame ok", or where the window's pixels differ from the scaled and centred picture.
std::string checkFrame(WindowBackend& window, const Raster& screen, bool night) {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!window.readWindowPixels(pixels, width, height))
        return "cannot read the window";
    std::vector<std::uint32_t> picture(screen.size());
    rasterToArgb(screen, picture.data(), paletteFor(night));
    bool redOnly = true;
    const FramePlacement place = placeFrame(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = x - place.x, sy = y - place.y;
            const bool inside = sx >= 0 && sy >= 0 && sx < screenWidth * place.scale &&
                                sy < screenHeight * place.scale;
            const std::uint32_t expected =
                inside ? picture[(sy / place.scale) * screenWidth + sx / place.scale] : 0xFF000000u;
            redOnly = redOnly && (pixels[y * width + x] & 0x0000FFFFu) == 0;
            if ((pixels[y * width + x] | 0xFF000000u) != expected) {
                return "frame differs at " + std::to_string(x) + "," + std::to_string(y) + " in " +
                       std::to_string(width) + "x" + std::to_string(height);
            }
        }
    }
    return "frame ok " + std::to_string(width) + "x" + std::to_string(height) + " scale " +
           std::to_string(place.scale) + (redOnly ? " red only" : "");
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string keyCodes(const std::string& key) {
    std::string codes;
    for (unsigned char c : key) {
        if (!codes.empty())
            codes += ' ';
        codes += std::to_string(c);
    }
    return codes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window-probe DIR [SCALE] [night]\n");
        return 2;
    }
    const std::string dir = argv[1];
    WindowOptions options;
    if (argc > 2)
        options.windowScale = std::stoi(argv[2]);
    options.night = argc > 3 && std::string(argv[3]) == "night";
    WindowBackend window;
    std::string error;
    if (!window.open(options, error)) {
        std::fprintf(stderr, "window-probe: %s\n", error.c_str());
        return 1;
    }
    try {
        Console console(window);
        console.setGraphicsMode();
        console.writeText("WINDOW PROBE", true);
        console.drawLine(0, 479, 639, 0, 14);
        console.drawCircle(320, 240, 100, 9);
        // The first picture, then the signal that keys may come.
        console.pollKey();
        writeFile(dir + "/ready", "ready\n");

        const std::vector<double> numbers = console.inputNumber("TWO NUMBERS", 2);
        console.writeText("SUM", false);
        console.writeNumber(numbers[0] + numbers[1], true);

        std::string log;
        for (int pass = 0;; ++pass) {
            // Some paced passes with a moving pixel, then blocking reads.
            std::string key;
            if (pass < 30) {
                console.setPixel(static_cast<std::int16_t>(200 + pass), 300, 10);
                key = console.pollKey();
                if (key.empty())
                    continue;
            } else {
                key = console.readKey();
            }
            if (key == "q")
                break;
            log += keyCodes(key) + "\n";
            std::string shown(1, '<');
            shown += keyCodes(key);
            shown += '>';
            console.writeText(shown, false);
        }
        writeFile(dir + "/keys.txt", log);
        writeFile(dir + "/screen.txt", screenText(console.raster()));
        console.pollKey();  // shows the last picture
        writeFile(dir + "/frame.txt", checkFrame(window, console.raster(), options.night) + "\n");
    } catch (const ProgramExit& exit) {
        writeFile(dir + "/exit.txt", "exit " + std::to_string(exit.status) + "\n");
        return exit.status;
    }
    return 0;
}
