// Fuzzer: the parser of headless scripts. Any bytes either load, giving events that are sound,
// or give one message naming a line; nothing overflows, and the events stay in proportion to
// the script. The events are checked, never carried out: a fuzzed script names arbitrary files.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_failure.h"
#include "platform/headless_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<uf::ScriptEvent> events;
    std::string error;
    if (!uf::parseScript(in, "fuzz.txt", "/start", events, error)) {
        if (error.rfind("fuzz.txt line ", 0) != 0 || error.find('\n') != std::string::npos)
            uf::fuzz::failure("script parser",
                              "an error that names no line, or more than one line");
        return 0;
    }
    std::size_t textBytes = 0;
    int line = 0;
    for (const uf::ScriptEvent& event : events) {
        if (event.line <= line)
            uf::fuzz::failure("script parser", "events out of line order");
        line = event.line;
        textBytes += event.text.size();
        switch (event.kind) {
            case uf::ScriptEvent::Kind::key:
                if (event.text.empty() || event.text.size() > 2)
                    uf::fuzz::failure("script parser", "a key that is no key");
                break;
            case uf::ScriptEvent::Kind::typed:
                if (event.text.empty() || event.text.back() != '\r')
                    uf::fuzz::failure("script parser", "a typed line without its Enter");
                break;
            case uf::ScriptEvent::Kind::idle:
                if (event.count <= 0)
                    uf::fuzz::failure("script parser", "an idle event without polls");
                break;
            case uf::ScriptEvent::Kind::clock:
                if (!std::isfinite(event.julianDay) || !event.text.empty())
                    uf::fuzz::failure("script parser", "a clock line without an instant");
                break;
            default:
                if (event.text.rfind("/", 0) != 0)
                    uf::fuzz::failure("script parser", "an output file that is not absolute");
                break;
        }
    }
    // Key presses take no more bytes than the script; file names gain the start directory.
    if (textBytes > 2 * size + events.size() * 8)
        uf::fuzz::failure("script parser", "events out of proportion to the script");
    return 0;
}
