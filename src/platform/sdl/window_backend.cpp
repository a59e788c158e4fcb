#include "platform/sdl/window_backend.h"

#include <SDL.h>
#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "console/key_codes.h"
#include "console/palette.h"
#include "platform/sdl/window_frame.h"

namespace uf {
namespace {

// SDL2 is loaded when the first window opens, not when the program starts: the commands that
// open none (the tables, headless runs) then start without mapping it and the fifty libraries
// it pulls in (audio, X11, Wayland, D-Bus). These are the functions the window calls.
// clang-format off
#define UF_SDL_FUNCTIONS(F)                                                                   \
    F(Init) F(Quit) F(GetError) F(SetHint) F(GetCurrentVideoDriver) F(GetDisplayUsableBounds) \
    F(CreateWindow) F(DestroyWindow) F(GetWindowSurface) F(SetWindowFullscreen)                \
    F(UpdateWindowSurface) F(UpdateWindowSurfaceRects) F(StartTextInput) F(PollEvent)          \
    F(WaitEvent) F(GetKeyFromScancode) F(CreateRGBSurfaceWithFormat) F(FreeSurface)            \
    F(LockSurface) F(UnlockSurface) F(MapRGB) F(FillRect) F(UpperBlit)
// clang-format on

struct SdlLibrary {
#define UF_SDL_POINTER(name) decltype(&SDL_##name) name = nullptr;
    UF_SDL_FUNCTIONS(UF_SDL_POINTER)
#undef UF_SDL_POINTER
};

// The library's functions once loaded (the library stays loaded to the end of the program).
SdlLibrary sdl;

// Loads SDL2 the first time; returns false with the loader's message in error when it cannot.
bool loadSdl(std::string& error) {
    static void* handle = nullptr;
    if (handle != nullptr)
        return true;
    void* const loaded = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (loaded == nullptr) {
        const char* why = dlerror();
        error = std::string("SDL2 cannot be loaded: ") + (why != nullptr ? why : "");
        return false;
    }
    SdlLibrary found;
    bool complete = true;
#define UF_SDL_LOOKUP(name)                                                           \
    found.name = reinterpret_cast<decltype(found.name)>(dlsym(loaded, "SDL_" #name)); \
    complete = complete && found.name != nullptr;
    UF_SDL_FUNCTIONS(UF_SDL_LOOKUP)
#undef UF_SDL_LOOKUP
    if (!complete) {
        error = "SDL2 is older than the window needs (2.0.5)";
        dlclose(loaded);
        return false;
    }
    sdl = found;
    handle = loaded;
    return true;
}

// The identifying character of a key without a character, or 0 for any other key. SDL's
// scancodes are the USB HID usages; the keymap gives the keycode of each.
char extendedKeyId(SDL_Keycode key) {
    for (const ExtendedKey& extended : extendedKeys) {
        if (key == sdl.GetKeyFromScancode(static_cast<SDL_Scancode>(extended.usbUsage)))
            return extended.id;
    }
    return 0;
}

// True for SDL's video drivers that show no picture and read no keyboard.
bool isInvisibleDriver(const char* driver) {
    return strcasecmp(driver, "offscreen") == 0 || strcasecmp(driver, "dummy") == 0;
}

}  // namespace

WindowBackend::WindowBackend() = default;

WindowBackend::~WindowBackend() {
    if (canvas_ != nullptr)
        sdl.FreeSurface(canvas_);
    if (window_ != nullptr)
        sdl.DestroyWindow(window_);
    if (sdlStarted_)
        sdl.Quit();
}

bool WindowBackend::open(const WindowOptions& options, std::string& error) {
    // The window's own framebuffer (shared memory with the X server where it can), painted
    // here and updated by rectangles: no renderer, no OpenGL (a software GL under virtual X
    // servers costs a large part of a core for a 640x480 picture).
    if (!loadSdl(error))
        return false;
    sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdl.SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (sdl.Init(SDL_INIT_VIDEO) != 0) {
        error = sdl.GetError();
        return false;
    }
    sdlStarted_ = true;
    // Without a display SDL falls back to a driver that shows nothing; a window there would
    // wait for keys nobody can type. Those drivers are used only when asked for by name.
    const char* driver = sdl.GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && isInvisibleDriver(driver) &&
        (asked == nullptr || strcasecmp(asked, driver) != 0)) {
        error = std::string("no display (SDL found only its \"") + driver + "\" video driver)";
        return false;
    }
    int scale = options.windowScale;
    if (scale <= 0) {
        SDL_Rect usable{0, 0, screenWidth, screenHeight};
        if (sdl.GetDisplayUsableBounds(0, &usable) != 0)
            usable = {0, 0, screenWidth, screenHeight};
        scale = placeFrame(usable.w, usable.h).scale;
    }
    scale = std::min(scale, 16);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = sdl.CreateWindow("uranus-finder", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               screenWidth * scale, screenHeight * scale, flags);
    if (window_ == nullptr || sdl.GetWindowSurface(window_) == nullptr) {
        error = sdl.GetError();
        return false;
    }
    sdl.StartTextInput();
    setPassRate(options.rate);
    palette_ = &paletteFor(options.night);
    mustPresent_ = true;
    paced_ = false;
    return true;
}

// Shows screen: the pixels written since the last present that differ from what the window
// system has, or the whole picture when the window needs it or the screen was redrawn whole.
// Without a console's record of written pixels, the whole picture whenever it differs.
void WindowBackend::present(const Raster& screen) {
    if (!mustPresent_) {
        if (damage_ != nullptr ? damage_->empty()
                               : std::memcmp(screen.data(), shown_.data(), screen.size()) == 0) {
            return;
        }
    }
    SDL_Surface* surface = sdl.GetWindowSurface(window_);  // a new one after a resize
    if (surface == nullptr)
        return;  // the marks stay for the next present
    if (surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {
        surface_ = surface;
        surfaceWidth_ = surface->w;
        surfaceHeight_ = surface->h;
        mustPresent_ = true;
    }
    if (mustPresent_ || damage_ == nullptr || damage_->wholeScreen()) {
        presentWhole(screen, surface);
    } else {
        presentChanges(screen, surface, *damage_);
    }
    if (damage_ != nullptr)
        damage_->clear();
}

// The surface to paint: the window's own when it has 32 bits a pixel, else a 32-bit canvas of
// its size. Sets colours_ to the palette in the painted surface's format.
SDL_Surface* WindowBackend::paintTarget(SDL_Surface* surface) {
    SDL_Surface* target = surface;
    if (surface->format->BytesPerPixel != 4) {
        if (canvas_ == nullptr || canvas_->w != surface->w || canvas_->h != surface->h) {
            if (canvas_ != nullptr)
                sdl.FreeSurface(canvas_);
            canvas_ = sdl.CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32,
                                                     SDL_PIXELFORMAT_ARGB8888);
        }
        target = canvas_;
    }
    if (target != nullptr) {
        for (std::size_t i = 0; i < colours_.size(); ++i) {
            const PaletteColour& colour = (*palette_)[i];
            colours_[i] = sdl.MapRGB(target->format, colour.red, colour.green, colour.blue);
        }
    }
    return target;
}

// Paints the whole window, black around the picture, and hands all of it over.
void WindowBackend::presentWhole(const Raster& screen, SDL_Surface* surface) {
    SDL_Surface* target = paintTarget(surface);
    if (target == nullptr)
        return;
    if (SDL_MUSTLOCK(target) && sdl.LockSurface(target) != 0)
        return;
    sdl.FillRect(target, nullptr, sdl.MapRGB(target->format, 0, 0, 0));  // the borders
    const FrameTarget frame{static_cast<std::uint32_t*>(target->pixels), target->w, target->h,
                            target->pitch};
    paintFrameRect(screen, RasterRect{0, 0, screenWidth, screenHeight},
                   placeFrame(target->w, target->h), colours_, frame);
    if (SDL_MUSTLOCK(target))
        sdl.UnlockSurface(target);
    if (target != surface)
        sdl.UpperBlit(target, nullptr, surface, nullptr);
    if (sdl.UpdateWindowSurface(window_) != 0)
        return;  // tried again at the next present
    shown_ = screen;
    mustPresent_ = false;
    ++wholePresents_;
}

// Paints the pixels that changed since the last present and hands over only their rectangles.
void WindowBackend::presentChanges(const Raster& screen, SDL_Surface* surface,
                                   const RasterDamage& written) {
    const RasterDamage changed = takeChanges(screen, shown_, written);
    if (changed.empty())
        return;
    SDL_Surface* target = paintTarget(surface);
    if (target == nullptr || (SDL_MUSTLOCK(target) && sdl.LockSurface(target) != 0)) {
        mustPresent_ = true;  // shown_ already holds the new pixels
        return;
    }
    const FrameTarget frame{static_cast<std::uint32_t*>(target->pixels), target->w, target->h,
                            target->pitch};
    const FramePlacement place = placeFrame(target->w, target->h);
    updates_.clear();
    for (const RasterRect& rect : damageRectangles(changed)) {
        const RasterRect out = paintFrameRect(screen, rect, place, colours_, frame);
        if (out.width > 0 && out.height > 0)
            updates_.push_back(SDL_Rect{out.x, out.y, out.width, out.height});
    }
    if (SDL_MUSTLOCK(target))
        sdl.UnlockSurface(target);
    if (target != surface) {
        for (SDL_Rect& rect : updates_) {
            SDL_Rect to = rect;
            sdl.UpperBlit(target, &rect, surface, &to);
        }
    }
    if (!updates_.empty() && sdl.UpdateWindowSurfaceRects(window_, updates_.data(),
                                                          static_cast<int>(updates_.size())) != 0) {
        mustPresent_ = true;
    }
}

void WindowBackend::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            throw ProgramExit{0};
        case SDL_WINDOWEVENT:
            // Exposed, resized, shown, restored: the whole picture again. The pointer or the
            // focus coming and going, or a move, leave the pixels as they are.
            switch (event.window.event) {
                case SDL_WINDOWEVENT_ENTER:
                case SDL_WINDOWEVENT_LEAVE:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_TAKE_FOCUS:
                case SDL_WINDOWEVENT_MOVED:
                    break;
                default:
                    mustPresent_ = true;
                    break;
            }
            break;
        case SDL_TEXTINPUT:
            // The text of the key press just before it (SDL sends the press first).
            for (std::string& key : keysOfText(event.text.text))
                keys_.push(std::move(key), repeating_);
            break;
        case SDL_KEYDOWN: {
            // Keys with a character come as text input; these are the others.
            const SDL_Keycode key = event.key.keysym.sym;
            repeating_ = event.key.repeat != 0;
            if (key == SDLK_ESCAPE) {
                keys_.push(std::string(1, keyEscape), repeating_);
            } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_RETURN2) {
                keys_.push(std::string(1, keyEnter), repeating_);
            } else if (key == SDLK_BACKSPACE) {
                keys_.push(std::string(1, keyBackspace), repeating_);
            } else if (key == SDLK_TAB) {
                keys_.push(std::string(1, keyTab), repeating_);
            } else if (const char id = extendedKeyId(key); id != 0) {
                keys_.push(extendedKeyText(id), repeating_);
            }
            break;
        }
        default:
            break;
    }
}

void WindowBackend::pumpEvents() {
    SDL_Event event;
    while (sdl.PollEvent(&event) != 0)
        handleEvent(event);
}

std::string WindowBackend::readKey(const Raster& screen) {
    pumpEvents();
    present(screen);
    while (keys_.empty()) {
        SDL_Event event;
        if (sdl.WaitEvent(&event) == 0)
            throw ProgramExit{1};  // the event system failed
        handleEvent(event);
        if (mustPresent_)
            present(screen);
    }
    paced_ = false;  // a wait for a key starts the pacing afresh
    return keys_.take();
}

std::string WindowBackend::waitForKey(const Raster& screen) {
    return readKey(screen);
}

std::string WindowBackend::pollKey(const Raster& screen) {
    // The events that came since the previous pass are taken at the end of this one.
    present(screen);
    // This pass's slot ends one period after the previous one; a pass that fell behind by more
    // than a period starts a new series of slots instead of hurrying to catch up.
    const Clock::time_point now = Clock::now();
    if (!paced_ || now > deadline_ + period_)
        deadline_ = now;
    deadline_ += period_;
    paced_ = true;
    // One sleep to the end of the slot wakes the processor once a pass; the events that came
    // meanwhile are taken after it, as a key is returned only then. A long slot (a low rate) is
    // slept in pieces, so that the closing of the window is seen soon.
    constexpr auto longestSleep = std::chrono::milliseconds(50);
    for (Clock::time_point t = Clock::now(); t < deadline_; t = Clock::now()) {
        std::this_thread::sleep_until(std::min(deadline_, t + longestSleep));
        if (Clock::now() < deadline_)
            pumpEvents();
    }
    pumpEvents();
    return keys_.take();
}

std::string WindowBackend::nextWaitingKey(const Raster&) {
    return keys_.take();
}

void WindowBackend::setPassRate(double passesPerSecond) {
    const double rate =
        std::isnan(passesPerSecond) ? 60 : std::clamp(passesPerSecond, 1.0, 10000.0);
    period_ =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

void WindowBackend::setFullscreen(bool on) {
    sdl.SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    mustPresent_ = true;
}

}  // namespace uf
