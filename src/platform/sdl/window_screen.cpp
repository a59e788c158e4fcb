/*
 * Opens the SDL window as the console's screen; on failure the backend is destroyed and null
 * returned.
 */
#include "platform/screen.h"
#include "platform/sdl/window_backend.h"

namespace uf {

std::unique_ptr<ConsoleBackend> openScreen(const WindowOptions& options, std::string& error) {
    auto window = std::make_unique<WindowBackend>();
    if (!window->open(options, error))
        return nullptr;
    return window;
}

}  // namespace uf
