// The numbers and screens that the program and the web page must share, printed one per line so
// that the web test can compare the native build's output with the web build's (run by node).
//
//   web-parity digits   number texts, masked fields, scientific and shortest digits, decimal
//                       reading, line input values and packed times of fixed sequences of
//                       values: every line must be the same in both builds
//   web-parity screens  chart runs over thousands of instants: every pass's screen as a hash,
//                       and the bits of every satellite offset of that pass
//   web-parity trig     the bits of sin, cos, atan and atan2 for a fixed sequence of arguments:
//                       how often the two math libraries differ
//
// It has its own main, so it is no .cpp file for the tests' glob.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "data/reference_data.h"
#include "interactive/animation.h"
#include "interactive/start_request.h"
#include "interactive/start_up.h"
#include "numbers/decimal_conversion.h"
#include "numbers/number_text.h"
#include "time/packed_time.h"

namespace uf {
namespace {

std::uint64_t bitsOf(double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// A fixed sequence of 64-bit patterns (a linear congruential generator).
struct Sequence {
    std::uint64_t state;
    std::uint64_t next() {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return state;
    }
    // A finite double of any sign and size.
    double anyDouble() {
        for (;;) {
            double x = 0;
            const std::uint64_t bits = next();
            std::memcpy(&x, &bits, sizeof x);
            if (std::isfinite(x))
                return x;
        }
    }
    // A value in [low, high).
    double within(double low, double high) {
        return low + (high - low) * static_cast<double>(next() >> 11) * 0x1p-53;
    }
};

void printDigits() {
    Sequence values{0x9E3779B97F4A7C15u};
    for (int i = 0; i < 20000; ++i) {
        // Doubles of every size, short decimals as typed, and values near the chart's range.
        const double x = i % 3 == 0 ? values.anyDouble()
                         : i % 3 == 1
                             ? std::nextafter(static_cast<double>(i % 5000) / 64 + 0.005, 0)
                             : values.within(-1000, 1000);
        const std::string text = numberText(x);
        std::printf("%d %s|%s|%s|%s|%s|%016llx\n", i, text.c_str(),
                    formatMasked("##.##", x).c_str(), formatMasked("####", x).c_str(),
                    scientificText(std::fabs(x), 19).c_str(),
                    scientificText(std::fabs(x), 14).c_str(),
                    static_cast<unsigned long long>(bitsOf(parseNumber(text))));
        const std::string decimal = scientificText(std::fabs(x), 16 + i % 9);
        const DecimalValue read = readDecimal(decimal);
        std::printf("%d shortest %s\n", i, shortestText(x).c_str());
        std::printf("%d read %s %016llx %d\n", i, decimal.c_str(),
                    static_cast<unsigned long long>(bitsOf(read.value)), read.outOfRange ? 1 : 0);
    }
    // Every typed minute and second of the day through the packed time, and back.
    for (int h = 0; h < 24; ++h) {
        for (int m = 0; m < 60; ++m) {
            for (int s = 0; s < 60; s += 7) {
                char typed[16];
                std::snprintf(typed, sizeof typed, "%d.%02d%02d", h, m, s);
                const double hours = packedTimeToHours(parseNumber(typed));
                std::printf("%s %016llx %s\n", typed,
                            static_cast<unsigned long long>(bitsOf(hours)),
                            hoursToPackedTime(hours).text.c_str());
            }
        }
    }
}

// The keyboard of a chart run: Z presses first (zoom), then polls that find no key; each poll
// prints the pass's screen hash and the satellites' offsets. The run ends after `passes` polls.
class PassPrinter : public ConsoleBackend {
  public:
    PassPrinter(const AppState& state, int run, int zooms, int passes)
        : state_(state), run_(run), zooms_(zooms), passes_(passes) {}
    std::string readKey(const Raster&) override { throw ProgramExit{1}; }
    std::string pollKey(const Raster& screen) override {
        if (zooms_ > 0) {
            --zooms_;
            return "Z";
        }
        std::uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
        for (std::uint8_t pixel : screen)
            hash = (hash ^ pixel) * 0x100000001b3u;
        std::printf("screen %d %d %016llx\n", run_, pass_, static_cast<unsigned long long>(hash));
        for (const ChartOffset& satellite : state_.view.satellites) {
            std::printf("satellite %d %d %016llx %016llx %016llx\n", run_, pass_,
                        static_cast<unsigned long long>(bitsOf(satellite.x)),
                        static_cast<unsigned long long>(bitsOf(satellite.y)),
                        static_cast<unsigned long long>(bitsOf(satellite.depth)));
        }
        if (++pass_ >= passes_)
            throw ProgramExit{0};
        return "";
    }

  private:
    const AppState& state_;
    int run_, zooms_, passes_;
    int pass_ = 0;
};

void printScreens() {
    struct Run {
        double julianDay;
        double stepHours;
        std::int16_t southUp;
        std::int16_t mirrored;
        int zooms;
    };
    // 1900 to 2100 in long steps, and closer looks: zoomed in three and five times.
    const Run runs[] = {
        {2415020.0, 1753.0, 0, 0, 0}, {2451545.0, -611.0, 1, 0, 0}, {2488069.5, -1013.0, 0, 1, 0},
        {2461397.375, 7.0, 0, 0, 3},  {2444239.5, 29.0, 1, 1, 3},   {2456293.5, -53.0, 0, 0, 5},
    };
    const ReferenceData data = loadReferenceData();
    for (int r = 0; r < static_cast<int>(std::size(runs)); ++r) {
        AppState state = startUpState();
        state.view.mirrored = runs[r].mirrored;
        StartRequest request;
        request.byJulianDay = true;
        request.julianDay = runs[r].julianDay;
        request.stepHours = runs[r].stepHours;
        request.southUp = runs[r].southUp;
        PassPrinter printer(state, r, runs[r].zooms, 500);
        Console console(printer);
        ChartRun run{console, state, data};
        try {
            startAtRequest(console, state, request);
            runChart(run, Stage::fullRecompute);
        } catch (const ProgramExit&) {
        }
    }
}

void printTrig() {
    Sequence values{0x2545F4914F6CDD1Du};
    for (int i = 0; i < 100000; ++i) {
        const double a = values.within(-7, 7);  // radians, the range the chart's angles take
        const double b = values.within(-2, 2);
        std::printf("%016llx %016llx %016llx %016llx\n",
                    static_cast<unsigned long long>(bitsOf(std::sin(a))),
                    static_cast<unsigned long long>(bitsOf(std::cos(a))),
                    static_cast<unsigned long long>(bitsOf(std::atan(b))),
                    static_cast<unsigned long long>(bitsOf(std::atan2(b, a))));
    }
}

}  // namespace
}  // namespace uf

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "digits") {
        uf::printDigits();
    } else if (mode == "screens") {
        uf::printScreens();
    } else if (mode == "trig") {
        uf::printTrig();
    } else {
        std::fprintf(stderr, "usage: web-parity digits|screens|trig\n");
        return 2;
    }
    return 0;
}
