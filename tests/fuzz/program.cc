// Fuzzer: the whole program driven by keys through the headless backend, as a script would
// drive it.
//
// An input that starts with the line "#!script" is a headless script (its other lines); one
// that names an output file is skipped, as fuzzed names could be any file. Any other input is
// a series of key presses: the first byte chooses the start (bit 0: the start dialog, else the
// chart opened at 2026 December 22, 21h UT as --start does, bits 1-3 the step, bit 4 south up),
// and each further byte is one event:
//   0x20-0x7e  that character's key      0x00-0x15  the keys without a character (UP ... F12)
//   0x16 ESC, 0x17 ENTER, 0x18 BACKSPACE, 0x19 TAB, 0x1a-0x1f and 0x7f-0xff  idle (1-8 polls)
// Idle events stay short so that an input of n bytes runs at most 8 n passes: long runs of
// passes are what scripts (the "#!script" form) are for.
// The run must end (the events run out, or Q), its state must be valid JSON and every pixel in
// the palette. Each run writes "end of script" on standard error; long runs close it
// (-close_fd_mask=2, which keeps the fuzzer's and the sanitizers' reports).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "console/key_codes.h"
#include "fuzz/fuzz_failure.h"
#include "interactive/animation.h"
#include "interactive/start_request.h"
#include "interactive/start_up.h"
#include "interactive/state_json.h"
#include "platform/headless_backend.h"

namespace {

constexpr std::string_view scriptMark = "#!script\n";

// The script line of one event byte.
std::string eventLine(std::uint8_t byte) {
    static const char* const named[] = {"ESC", "ENTER", "BACKSPACE", "TAB"};
    if (byte >= 0x20 && byte < 0x7f)
        return "key " + std::string(1, static_cast<char>(byte)) + "\n";
    constexpr std::size_t extendedCount = std::size(uf::extendedKeys);
    if (byte < extendedCount)
        return "key " + std::string(uf::extendedKeys[byte].name) + "\n";
    if (byte < extendedCount + 4)
        return std::string("key ") + named[byte - extendedCount] + "\n";
    const int polls = 1 + (byte & 7);
    return "idle " + std::to_string(polls) + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string script;
    bool fromDialog = true;
    uf::StartRequest request;
    if (input.substr(0, scriptMark.size()) == scriptMark) {
        script = input.substr(scriptMark.size());
    } else {
        fromDialog = (data[0] & 1) != 0;
        const double steps[] = {1, -1, 0.5, 24, -0.25, 0, 1e6, 8766};
        request.stepHours = steps[(data[0] >> 1) & 7];
        request.southUp = (data[0] & 16) != 0 ? 1 : 0;
        std::string problem;
        if (!uf::parseStartWhen("2026-12-22T21:00", 0, request, problem))
            uf::fuzz::failure("program", "the start instant is refused");
        for (std::size_t i = 1; i < size; ++i)
            script += eventLine(data[i]);
    }

    uf::HeadlessBackend backend;
    std::string error;
    if (!backend.loadText(script, "fuzz", error))
        return 0;
    for (const uf::ScriptEvent& event : backend.events()) {
        if (event.kind != uf::ScriptEvent::Kind::key &&
            event.kind != uf::ScriptEvent::Kind::typed && event.kind != uf::ScriptEvent::Kind::idle)
            return 0;
    }
    static const uf::ReferenceData data_ = uf::loadReferenceData();
    uf::AppState state = uf::startUpState();
    uf::Console console(backend);
    uf::ChartRun run{console, state, data_};
    try {
        if (fromDialog) {
            uf::runChart(run);
        } else {
            uf::startAtRequest(console, state, request);
            uf::runChart(run, uf::Stage::fullRecompute);
        }
    } catch (const uf::ProgramExit&) {
    }
    const nlohmann::json json = nlohmann::json::parse(uf::stateJson(state, data_), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        uf::fuzz::failure("program", "the state is no JSON object");
    for (std::uint8_t pixel : console.raster()) {
        if (pixel > 15)
            uf::fuzz::failure("program", "pixel outside the palette");
    }
    return 0;
}
