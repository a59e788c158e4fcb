// Fuzzer: the prompted line input driven by keys.
//
// The first byte chooses the count of numbers (1 to 3), whether the input may be left with
// Escape or an empty line, and where the cursor starts; each further byte is one key press
// (byte 0 and the next byte make a key without a character). The input must come back with
// count numbers (or nothing, when left), and keep the cursor on the text layer and every pixel in
// the palette.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/key_codes.h"
#include "doubles/key_queue.h"
#include "fuzz/fuzz_failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int count = 1 + data[0] % 3;
    const bool mayLeave = (data[0] & 4) != 0;
    uf::KeyQueue keys;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0 && i + 1 < size) {
            keys.push(uf::extendedKeyText(static_cast<char>(data[++i])));
        } else {
            keys.push(std::string(1, static_cast<char>(data[i])));
        }
    }
    uf::Console console(keys);
    console.setGraphicsMode();
    console.locate(static_cast<std::int16_t>(1 + (data[0] >> 3) % 30),
                   static_cast<std::int16_t>(1 + (data[0] * 7) % 80));
    try {
        for (;;) {
            if (mayLeave) {
                const auto values = console.inputNumberOrLeave("N", count);
                if (values && static_cast<int>(values->size()) != count)
                    uf::fuzz::failure("line input", "wrong count of numbers");
            } else if (static_cast<int>(console.inputNumber("N", count).size()) != count) {
                uf::fuzz::failure("line input", "wrong count of numbers");
            }
            if (console.cursorRow() < 1 || console.cursorRow() > uf::textRows ||
                console.cursorColumn() < 1 || console.cursorColumn() > uf::textColumns)
                uf::fuzz::failure("line input", "cursor off the text layer");
        }
    } catch (const uf::ProgramExit&) {
        // The keys ran out.
    }
    for (std::uint8_t pixel : console.raster()) {
        if (pixel > 15)
            uf::fuzz::failure("line input", "pixel outside the palette");
    }
    return 0;
}
