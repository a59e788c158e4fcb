#pragma once
// The console on the machine's own screen: a window (SDL2) for the program, the canvas of the
// page in the web build. Each build links the one that it has.
#include <memory>
#include <string>

#include "console/console.h"

namespace uf {

// How the screen opens: the whole screen or a window of a whole-number scale, the animation
// rate and the palette.
struct WindowOptions {
    bool fullscreen = false;
    int windowScale = 0;  // 0: the largest whole factor that fits the screen
    int rate = 60;        // animation passes per second
    bool night = false;   // the night palette of pure reds
};

// Opens the screen with the window options (the page uses the rate and ignores the size).
// Returns null with a message in error when it cannot be opened (no display).
std::unique_ptr<ConsoleBackend> openScreen(const WindowOptions& options, std::string& error);

}  // namespace uf
