#include "platform/headless_backend.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

#include "console/key_codes.h"
#include "console/screen_text.h"
#include "numbers/ascii.h"
#include "platform/png_file.h"

namespace uf {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The key of rest when it is one printable character (in UTF-8, up to U+00FF).
bool printableKey(std::string_view rest, std::string& key) {
    const std::vector<std::string> keys = keysOfText(rest);
    if (keys.size() != 1)
        return false;
    const auto code = static_cast<unsigned char>(keys[0][0]);
    // A control character is no printable key; the length check makes sure that nothing was
    // dropped around the one character (its UTF-8 form is 1 byte below 0x80, else 2).
    if (code < 32 || code == 127 || rest.size() != (code < 0x80 ? 1u : 2u))
        return false;
    key = keys[0];
    return true;
}

// The text of the key named by the rest of a key line; false when it names no key.
bool keyOf(std::string_view rest, std::string& key) {
    if (printableKey(rest, key))
        return true;
    rest = trimRight(rest);
    if (!rest.empty() && printableKey(rest, key))
        return true;
    const std::string name = asciiUpper(rest);
    if (name == "ESC") {
        key = std::string(1, keyEscape);
    } else if (name == "ENTER") {
        key = std::string(1, keyEnter);
    } else if (name == "BACKSPACE") {
        key = std::string(1, keyBackspace);
    } else if (name == "TAB") {
        key = std::string(1, keyTab);
    } else if (name == "SPACE") {
        key = std::string(1, ' ');
    } else {
        for (const ExtendedKey& extended : extendedKeys) {
            if (name == extended.name) {
                key = extendedKeyText(extended.id);
                return true;
            }
        }
        return false;
    }
    return true;
}

}  // namespace

bool HeadlessBackend::load(const std::string& scriptPath, std::string& error) {
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
        error = "cannot read script \"" + scriptPath + "\"";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path startDirectory = std::filesystem::current_path(ec);
    std::vector<Event> events;
    std::string rawLine;
    for (int lineNumber = 1; std::getline(in, rawLine); ++lineNumber) {
        std::string_view line = rawLine;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);  // CRLF scripts
        std::size_t start = 0;
        while (start < line.size() && isBlank(line[start]))
            ++start;
        line.remove_prefix(start);
        if (line.empty() || line[0] == '#')
            continue;

        const std::string where = scriptPath + " line " + std::to_string(lineNumber) + ": ";
        const std::size_t blank = line.find(' ');
        const std::string_view word = line.substr(0, blank);
        const std::string_view rest =
            blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
        if (word == "key") {
            Event event{Event::Kind::key, {}, 0, {}};
            if (!keyOf(rest, event.key)) {
                error = where + "\"key\" needs one printable character or a key name, not \"" +
                        std::string(rest) + "\"";
                return false;
            }
            events.push_back(event);
        } else if (word == "type") {
            for (std::string& key : keysOfText(rest))
                events.push_back({Event::Kind::key, std::move(key), 0, {}});
            events.push_back({Event::Kind::key, std::string(1, keyEnter), 0, {}});
        } else if (word == "idle") {
            const std::string_view count = trimRight(rest);
            std::int64_t polls = 0;
            bool valid = !count.empty() && count.size() <= 18;
            for (char c : count) {
                valid = valid && c >= '0' && c <= '9';
                polls = polls * 10 + (c - '0');
            }
            if (!valid) {
                error =
                    where + "\"idle\" needs a count of polls, not \"" + std::string(rest) + "\"";
                return false;
            }
            if (polls > 0)
                events.push_back({Event::Kind::idle, {}, polls, {}});
        } else if (word == "shot" || word == "text" || word == "state") {
            const std::string_view file = trimRight(rest);
            if (file.empty()) {
                error = where + "\"" + std::string(word) + "\" needs a file name";
                return false;
            }
            const Event::Kind kind = word == "shot"   ? Event::Kind::shot
                                     : word == "text" ? Event::Kind::text
                                                      : Event::Kind::state;
            const std::filesystem::path path(file);
            events.push_back(
                {kind, {}, 0, (path.is_absolute() ? path : startDirectory / path).string()});
        } else {
            error = where + "unknown event \"" + std::string(trimRight(word)) + "\"";
            return false;
        }
    }
    if (in.bad()) {
        error = "cannot read script \"" + scriptPath + "\"";
        return false;
    }
    events_ = std::move(events);
    next_ = 0;
    return true;
}

void HeadlessBackend::setStateWriter(std::function<std::string()> stateJson) {
    stateJson_ = std::move(stateJson);
}

void HeadlessBackend::endOfScript() {
    std::fprintf(stderr, "end of script\n");
    throw ProgramExit{0};
}

void HeadlessBackend::writeOutput(const Event& event, const Raster& screen) {
    std::string error;
    bool written = true;
    if (event.kind == Event::Kind::shot) {
        written = writePng(event.path, screen, error, *palette_);
    } else {
        std::string content;
        if (event.kind == Event::Kind::text) {
            content = screenText(screen);
        } else {
            content = stateJson_ ? stateJson_() : std::string("{}");
            if (content.empty() || content.back() != '\n')
                content += '\n';
        }
        std::ofstream out(event.path, std::ios::binary | std::ios::trunc);
        out << content;
        out.close();
        written = static_cast<bool>(out);
        if (!written)
            error = "cannot write " + event.path;
    }
    if (!written) {
        // A run whose files cannot be written has failed; it stops at once.
        std::fprintf(stderr, "uranus-finder: %s\n", error.c_str());
        throw ProgramExit{1};
    }
}

void HeadlessBackend::carryOutOutputs(const Raster& screen) {
    while (next_ < events_.size() && events_[next_].kind != Event::Kind::key &&
           events_[next_].kind != Event::Kind::idle) {
        writeOutput(events_[next_], screen);
        ++next_;
    }
}

std::string HeadlessBackend::readKey(const Raster& screen) {
    for (;;) {
        carryOutOutputs(screen);
        if (next_ >= events_.size())
            endOfScript();
        Event& event = events_[next_++];
        if (event.kind == Event::Kind::key)
            return event.key;
        // An idle event: a blocking read skips it.
    }
}

std::string HeadlessBackend::pollKey(const Raster& screen) {
    carryOutOutputs(screen);
    if (next_ >= events_.size())
        endOfScript();
    Event& event = events_[next_];
    if (event.kind == Event::Kind::key) {
        ++next_;
        return event.key;
    }
    if (--event.polls == 0)
        ++next_;
    return "";
}

}  // namespace uf
