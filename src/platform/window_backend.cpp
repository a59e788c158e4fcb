#include "platform/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "console/key_codes.h"
#include "platform/window_frame.h"

namespace uf {
namespace {

// The identifying character of a key without a character, or 0 for any other key. SDL's
// scancodes are the USB HID usages; the keymap gives the keycode of each.
char extendedKeyId(SDL_Keycode key) {
    for (const ExtendedKey& extended : extendedKeys) {
        if (key == SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(extended.usbUsage)))
            return extended.id;
    }
    return 0;
}

// True for SDL's video drivers that show no picture and read no keyboard.
bool isInvisibleDriver(const char* driver) {
    return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0;
}

}  // namespace

WindowBackend::~WindowBackend() {
    if (texture_ != nullptr)
        SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    if (sdlStarted_)
        SDL_Quit();
}

bool WindowBackend::open(const WindowOptions& options, std::string& error) {
    // The software renderer on a plain framebuffer: the OpenGL one runs on a software GL under
    // virtual X servers and costs a large part of a core for a 640x480 picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest pixel: square pixels
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    // Without a display SDL falls back to a driver that shows nothing; a window there would
    // wait for keys nobody can type. Those drivers are used only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && isInvisibleDriver(driver) &&
        (asked == nullptr || SDL_strcasecmp(asked, driver) != 0)) {
        error = std::string("no display (SDL found only its \"") + driver + "\" video driver)";
        return false;
    }
    int scale = options.windowScale;
    if (scale <= 0) {
        SDL_Rect usable{0, 0, screenWidth, screenHeight};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
            usable = {0, 0, screenWidth, screenHeight};
        scale = placeFrame(usable.w, usable.h).scale;
    }
    scale = std::min(scale, 16);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("uranus-finder", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               screenWidth * scale, screenHeight * scale, flags);
    if (window_ != nullptr)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ != nullptr) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, screenWidth, screenHeight);
    }
    if (texture_ == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_StartTextInput();
    pixels_.assign(static_cast<std::size_t>(screenWidth) * screenHeight, 0);
    const int rate = std::clamp(options.rate, 1, 10000);
    period_ =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    palette_ = &paletteFor(options.night);
    mustPresent_ = true;
    paced_ = false;
    return true;
}

// Shows screen when it differs from the picture last shown or the window needs it.
void WindowBackend::present(const Raster& screen) {
    if (!mustPresent_ && std::memcmp(screen.data(), shown_.data(), screen.size()) == 0)
        return;
    rasterToArgb(screen, pixels_.data(), *palette_);
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), screenWidth * 4);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const FramePlacement place = placeFrame(width, height);
    const SDL_Rect target{place.x, place.y, screenWidth * place.scale, screenHeight * place.scale};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
    shown_ = screen;
    mustPresent_ = false;
}

void WindowBackend::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            throw ProgramExit{0};
        case SDL_WINDOWEVENT:
            mustPresent_ = true;  // exposed, resized, shown: draw the picture again
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            mustPresent_ = true;
            break;
        case SDL_TEXTINPUT:
            for (std::string& key : keysOfText(event.text.text))
                keys_.push_back(std::move(key));
            break;
        case SDL_KEYDOWN: {
            // Keys with a character come as text input; these are the others.
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_ESCAPE) {
                keys_.emplace_back(1, keyEscape);
            } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_RETURN2) {
                keys_.emplace_back(1, keyEnter);
            } else if (key == SDLK_BACKSPACE) {
                keys_.emplace_back(1, keyBackspace);
            } else if (key == SDLK_TAB) {
                keys_.emplace_back(1, keyTab);
            } else if (const char id = extendedKeyId(key); id != 0) {
                keys_.push_back(extendedKeyText(id));
            }
            break;
        }
        default:
            break;
    }
}

void WindowBackend::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        handleEvent(event);
}

std::string WindowBackend::readKey(const Raster& screen) {
    pumpEvents();
    present(screen);
    while (keys_.empty()) {
        SDL_Event event;
        if (SDL_WaitEvent(&event) == 0)
            throw ProgramExit{1};  // the event system failed
        handleEvent(event);
        if (mustPresent_)
            present(screen);
    }
    paced_ = false;  // a wait for a key starts the pacing afresh
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

std::string WindowBackend::waitForKey(const Raster& screen) {
    return readKey(screen);
}

std::string WindowBackend::pollKey(const Raster& screen) {
    pumpEvents();
    present(screen);
    // This pass's slot ends one period after the previous one; a pass that fell behind by more
    // than a period starts a new series of slots instead of hurrying to catch up.
    const Clock::time_point now = Clock::now();
    if (!paced_ || now > deadline_ + period_)
        deadline_ = now;
    deadline_ += period_;
    paced_ = true;
    for (Clock::time_point t = Clock::now(); t < deadline_; t = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - t);
        if (left.count() >= 2) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, static_cast<int>(left.count()) - 1) != 0) {
                handleEvent(event);
            }
        } else {
            std::this_thread::sleep_until(deadline_);
        }
    }
    pumpEvents();
    if (keys_.empty())
        return "";
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

bool WindowBackend::readWindowPixels(std::vector<std::uint32_t>& pixels, int& width, int& height) {
    if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        return false;
    }
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                width * 4) == 0;
}

}  // namespace uf
