// The console's drawing operations and the window's picture.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "doubles/key_queue.h"
#include "platform/window_backend.h"
#include "platform/window_frame.h"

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
    std::size_t i = 0;
    for (auto _ : state) {
        screen[i] = static_cast<std::uint8_t>((screen[i] + 1) & 15);
        i = (i + 4099) % screen.size();
        benchmark::DoNotOptimize(window.pollKey(screen));
    }
}
BENCHMARK(BM_WindowPresent)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace uf
