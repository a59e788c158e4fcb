// The console's drawing operations and the window's picture.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "doubles/key_queue.h"
#include "platform/sdl/window_backend.h"
#include "platform/sdl/window_frame.h"

namespace uf {
namespace {

// A console that is never asked for keys.
struct BenchConsole {
    KeyQueue keys;
    Console console{keys};
    BenchConsole() { console.setGraphicsMode(); }
};

void BM_SetPixelGetPixel(benchmark::State& state) {
    BenchConsole b;
    std::int16_t x = 0, y = 0;
    for (auto _ : state) {
        b.console.setPixel(x, y, 14);
        benchmark::DoNotOptimize(b.console.getPixel(x, y));
        x = static_cast<std::int16_t>((x + 7) % 640);
        y = static_cast<std::int16_t>((y + 3) % 480);
    }
}
BENCHMARK(BM_SetPixelGetPixel);

void BM_Line640Pixels(benchmark::State& state) {
    BenchConsole b;
    for (auto _ : state) {
        b.console.drawLine(0, 100, 639, 140, 8);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Line640Pixels);

void BM_LineEndsFarOffScreen(benchmark::State& state) {
    BenchConsole b;
    for (auto _ : state) {
        b.console.drawLine(-30000, -20000, 30000, 20000, 15);  // crosses the screen
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LineEndsFarOffScreen);

void BM_LineFarOffScreenMissing(benchmark::State& state) {
    BenchConsole b;
    for (auto _ : state) {
        b.console.drawLine(-30000, 30000, 30000, 29000, 15);  // never on the screen
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LineFarOffScreenMissing);

void BM_WriteFullTextRow(benchmark::State& state) {
    BenchConsole b;
    const std::string row(80, 'M');
    for (auto _ : state) {
        b.console.locate(5, 1);
        b.console.writeText(row, false);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WriteFullTextRow);

void BM_EyepieceCircle(benchmark::State& state) {
    BenchConsole b;
    for (auto _ : state) {
        b.console.drawCircle(416.0f, 240.0f, 150.0f, 9);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EyepieceCircle);

// The off-screen part of one present: the raster turned into the window's true-colour frame.
void BM_FrameConversion(benchmark::State& state) {
    BenchConsole b;
    b.console.writeText("CONVERSION", true);
    std::vector<std::uint32_t> pixels(b.console.raster().size());
    for (auto _ : state) {
        rasterToArgb(b.console.raster(), pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_FrameConversion);

// A backend that watches the console's record of written pixels and never has a key.
struct DamageKeeper : ConsoleBackend {
    RasterDamage* watched = nullptr;
    void watchDamage(RasterDamage* damage) override { watched = damage; }
    std::string readKey(const Raster&) override { return ""; }
    std::string pollKey(const Raster&) override { return ""; }
};

// The off-screen work of presenting one animation pass at window scale 1, 2, 3: a status line
// written again with its clock one step on and five markers moved one pixel, narrowed to the
// pixels that changed, cut into rectangles and painted scaled into a 32-bit frame. Compare with
// BM_SinCall.
void BM_PresentOnePass(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    DamageKeeper keeper;
    Console console(keeper);
    console.setGraphicsMode();
    console.drawCircle(320, 240, 100, 9);
    Raster shown = console.raster();
    const FramePlacement place = placeFrame(screenWidth * scale, screenHeight * scale);
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(screenWidth) * screenHeight * scale *
                                     scale);
    const FrameTarget target{frame.data(), screenWidth * scale, screenHeight * scale,
                             screenWidth * scale * 4};
    std::array<std::uint32_t, 16> colours{};
    for (std::uint32_t c = 0; c < 16; ++c)
        colours[c] = 0xFF000000u | c * 0x111111u;
    int pass = 0;
    for (auto _ : state) {
        console.locate(2, 1);
        console.writeText("12/22/2026   UT: 21." + std::to_string(10 + pass % 80) +
                              "  NORTH UP   GRID SIZE: 12.3 ARC SEC  ",
                          false);
        for (int m = 0; m < 5; ++m) {
            const auto x = static_cast<std::int16_t>(200 + 40 * m + pass % 100);
            console.setPixel(static_cast<std::int16_t>(x - 1), static_cast<std::int16_t>(200 + m),
                             0);
            console.setPixel(x, static_cast<std::int16_t>(200 + m), 14);
        }
        const RasterDamage changed = takeChanges(console.raster(), shown, *keeper.watched);
        keeper.watched->clear();
        for (const RasterRect& rect : damageRectangles(changed))
            benchmark::DoNotOptimize(
                paintFrameRect(console.raster(), rect, place, colours, target));
        ++pass;
    }
}
BENCHMARK(BM_PresentOnePass)->Arg(1)->Arg(2)->Arg(3);

// One present of the window, at scale 1 and 2, when a display can be had (DISPLAY set): each
// pass changes one pixel so that the picture is really shown, and the pacing is set out of the
// way (a rate of 10000 passes per second).
void BM_WindowPresent(benchmark::State& state) {
    WindowBackend window;
    std::string error;
    WindowOptions options;
    options.windowScale = static_cast<int>(state.range(0));
    options.rate = 10000;
    if (!window.open(options, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    Raster screen{};
    RasterDamage written;  // as a console marks what it writes
    window.watchDamage(&written);
    std::size_t i = 0;
    for (auto _ : state) {
        screen[i] = static_cast<std::uint8_t>((screen[i] + 1) & 15);
        written.markPixel(static_cast<int>(i % screenWidth), static_cast<int>(i / screenWidth));
        i = (i + 4099) % screen.size();
        benchmark::DoNotOptimize(window.pollKey(screen));
    }
}
BENCHMARK(BM_WindowPresent)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace uf
