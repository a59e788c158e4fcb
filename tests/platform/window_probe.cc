// A small program for the window test: opens the real window, reads a line of two numbers and
// then single keys through the Console, paces a few animation passes, and writes what it
// received and showed into files of the directory given on its command line.
//
//   window-probe DIR [SCALE [frames | night]]
//   window-probe DIR compare SHOT.png
//
// DIR/ready      written once the window shows its first picture
// DIR/keys.txt   the codes of the keys received after the line input, one key a line
// DIR/screen.txt the screen's text when q was pressed
// DIR/frame.txt  "frame ok WxH scale N" when the window's pixels, as the X server has them, are
//                the picture scaled and centred on black (in the night palette with "night";
//                then "red only" follows when no pixel has green or blue)
// DIR/exit.txt   "exit N" when the run ended through ProgramExit (the window was closed)
//
// With "frames" the probe animates instead (text that changes every pass, moving pixels, a full
// redraw now and then, as the chart does) and reads single keys while it runs: c compares the
// window's pixels with the raster and adds the result to DIR/checks.txt (then DIR/checked holds
// the number of checks made), f switches full screen on or off, q ends and writes
// DIR/presents.txt: "passes N whole M", M of the N presents having handed over the whole window.
//
// With "compare" the probe opens no window of its own: it reads the pixels of the window named
// uranus-finder (the chart program, run by the test with --night) and writes to DIR/frame.txt
// whether they are the night screenshot SHOT.png scaled and centred ("frame ok WxH scale N red
// only").
// (This file is not named .cpp so that the test executable's glob leaves it out: it has a main.)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/palette.h"
#include "console/screen_text.h"
#include "platform/png_file.h"
#include "platform/sdl/window_backend.h"
#include "platform/sdl/window_frame.h"

namespace {

using namespace uf;

int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The top-level X window named name, or 0.
Window findWindow(Display* display, const char* name) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) != 0 && title != nullptr) {
            if (std::string(title) == name)
                found = children[i];
            XFree(title);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

// One channel of an X pixel value as 0-255 (the masks of a 24-bit true-colour visual).
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
    const int shift = std::countr_zero(mask);
    return static_cast<std::uint32_t>((pixel & mask) >> shift) & 0xFFu;
}

// The window's pixels as the X server has them (what a screen would show), 0xFFRRGGBB row by
// row; "" or what went wrong.
std::string readServerPixels(std::vector<std::uint32_t>& pixels, int& width, int& height) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return "cannot open the display";
    XSetErrorHandler(ignoreXError);
    std::string problem;
    XWindowAttributes attributes{};
    const Window window = findWindow(display, "uranus-finder");
    XImage* image = nullptr;
    if (window == 0 || XGetWindowAttributes(display, window, &attributes) == 0) {
        problem = "no window named uranus-finder";
    } else {
        width = attributes.width;
        height = attributes.height;
        image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (image == nullptr)
            problem = "cannot read the window's pixels (is it wholly on the screen?)";
    }
    if (image != nullptr) {
        const Visual* visual = attributes.visual;
        pixels.assign(static_cast<std::size_t>(width) * height, 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                pixels[static_cast<std::size_t>(y) * width + x] =
                    0xFF000000u | channel(p, visual->red_mask) << 16 |
                    channel(p, visual->green_mask) << 8 | channel(p, visual->blue_mask);
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return problem;
}

// "frame ok WxH scale N", or where the window's pixels differ from the scaled and centred
// picture in the standard or the night palette.
std::string checkFrame(const Raster& screen, bool night) {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (const std::string problem = readServerPixels(pixels, width, height); !problem.empty())
        return problem;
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
            if (pixels[y * width + x] != expected) {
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

// The picture a full redraw makes: text, a line, a circle.
void drawStill(Console& console, int redraws) {
    console.clearScreen();
    console.writeText("WINDOW PROBE", true);
    console.drawLine(0, 479, 639, 0, 14);
    console.drawCircle(320, 240, static_cast<float>(100 + redraws % 50), 9);
}

// The animation of the frames run: every pass writes a counter and moves five pixels (each
// put back in the colour it covered), every 97th redraws all.
int animateFrames(Console& console, WindowBackend& window, const std::string& dir) {
    std::string checks;
    int checked = 0;
    bool fullscreen = false;
    struct Mover {
        int x, y, dx, dy;
        std::int16_t saved;
    };
    Mover movers[5] = {{100, 100, 1, 0, 0},
                       {200, 150, 0, 1, 0},
                       {300, 200, 1, 1, 0},
                       {400, 250, -1, 1, 0},
                       {639, 479, -1, -1, 0}};
    int redraws = 0;
    drawStill(console, redraws);
    for (long pass = 0;; ++pass) {
        if (pass % 97 == 96)
            drawStill(console, ++redraws);
        console.locate(2, 1);
        console.writeText("PASS " + std::to_string(pass) + "   ", false);
        for (Mover& m : movers) {
            console.setPixel(static_cast<std::int16_t>(m.x), static_cast<std::int16_t>(m.y),
                             m.saved);
            m.x = (m.x + m.dx + screenWidth) % screenWidth;
            m.y = (m.y + m.dy + screenHeight) % screenHeight;
            m.saved =
                console.getPixel(static_cast<std::int16_t>(m.x), static_cast<std::int16_t>(m.y));
            console.setPixel(static_cast<std::int16_t>(m.x), static_cast<std::int16_t>(m.y), 12);
        }
        const std::string key = console.pollKey();
        if (pass == 0)
            writeFile(dir + "/ready", "ready\n");
        if (key == "q") {
            writeFile(dir + "/presents.txt", "passes " + std::to_string(pass + 1) + " whole " +
                                                 std::to_string(window.wholePresents()) + "\n");
            return 0;
        }
        if (key == "c") {
            // One more pass without drawing takes in what the window system did to the window
            // before the key came (a resize) and shows the raster again; nothing is drawn after.
            console.pollKey();
            checks += checkFrame(console.raster(), false) + "\n";
            writeFile(dir + "/checks.txt", checks);
            writeFile(dir + "/checked", std::to_string(++checked) + "\n");
        } else if (key == "f") {
            fullscreen = !fullscreen;
            window.setFullscreen(fullscreen);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window-probe DIR [SCALE [frames | night]]\n");
        return 2;
    }
    const std::string dir = argv[1];
    if (argc == 4 && std::string(argv[2]) == "compare") {
        Raster shot{};
        std::string error;
        if (!readPng(argv[3], shot, error, nightPalette)) {
            std::fprintf(stderr, "window-probe: %s\n", error.c_str());
            return 1;
        }
        writeFile(dir + "/frame.txt", checkFrame(shot, true) + "\n");
        return 0;
    }
    WindowOptions options;
    if (argc > 2)
        options.windowScale = std::stoi(argv[2]);
    const std::string mode = argc > 3 ? argv[3] : "";
    const bool frames = mode == "frames";
    options.night = mode == "night";
    WindowBackend window;
    std::string error;
    if (!window.open(options, error)) {
        std::fprintf(stderr, "window-probe: %s\n", error.c_str());
        return 1;
    }
    try {
        Console console(window);
        console.setGraphicsMode();
        if (frames)
            return animateFrames(console, window, dir);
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
        writeFile(dir + "/frame.txt", checkFrame(console.raster(), options.night) + "\n");
    } catch (const ProgramExit& exit) {
        writeFile(dir + "/exit.txt", "exit " + std::to_string(exit.status) + "\n");
        return exit.status;
    }
    return 0;
}
