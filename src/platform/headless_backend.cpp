/*
 * Plays a parsed script as the keyboard and clock of a run without a display. Loading fills
 * events_, and next_ then moves through it: readKey and pollKey first carry out the outputs at the
 * front, then use a key, typed or idle event. nowJulianDay may use clock lines at the front as
 * well. Running out of events or failing to write a file ends the run by throwing ProgramExit.
 */
#include "platform/headless_backend.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/screen_text.h"
#include "platform/atomic_file.h"
#include "platform/png_file.h"

namespace uf {

bool HeadlessBackend::load(const std::string& scriptPath, std::string& error) {
    std::error_code ec;
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in || std::filesystem::is_directory(scriptPath, ec)) {
        error = "cannot read script \"" + scriptPath + "\"";
        return false;
    }
    const std::filesystem::path startDirectory = std::filesystem::current_path(ec);
    // Parsed into a local list, so that a faulty script leaves an earlier load's events, name and
    // position as they were.
    std::vector<Event> events;
    if (!parseScript(in, scriptPath, startDirectory, events, error))
        return false;
    name_ = scriptPath;
    events_ = std::move(events);
    next_ = 0;
    return true;
}

bool HeadlessBackend::loadText(std::string_view script, const std::string& name,
                               std::string& error) {
    std::error_code ec;
    std::istringstream in{std::string(script)};
    std::vector<Event> events;
    if (!parseScript(in, name, std::filesystem::current_path(ec), events, error))
        return false;
    name_ = name;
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

int HeadlessBackend::finishRun(int status) const {
    // Outputs count as unused too: a shot after the last key is carried out only when input is
    // asked for again, so a program that quits on that key gets status 1.
    if (status != 0 || next_ >= events_.size())
        return status;
    std::fprintf(stderr,
                 "uranus-finder: %s line %d: the program ended before this event (events left "
                 "unused: %zu)\n",
                 name_.c_str(), static_cast<int>(events_[next_].line), events_.size() - next_);
    return 1;
}

double HeadlessBackend::nowJulianDay() {
    // Takes clock lines at the front alone; one behind a key or a shot waits until that event is
    // used.
    while (next_ < events_.size() && events_[next_].kind == Event::Kind::clock) {
        clockSet_ = true;
        clockStart_ = events_[next_].julianDay;
        clockPolls_ = 0;
        ++next_;
    }
    if (!clockSet_)
        return systemClock_.nowJulianDay();
    // At 60 passes a second, 120 polls give 120 / 60 / 86400, two seconds as a fraction of a day.
    return clockStart_ + static_cast<double>(clockPolls_) / passRate_ / 86400;
}

void HeadlessBackend::writeOutput(const Event& event, const Raster& screen) {
    if (event.kind == Event::Kind::clock) {
        clockSet_ = true;
        clockStart_ = event.julianDay;
        clockPolls_ = 0;
        return;
    }
    std::string error;
    bool written = true;
    if (event.kind == Event::Kind::shot) {
        written = writePng(event.text, screen, error, *palette_);
    } else {
        std::string content;
        if (event.kind == Event::Kind::screenText) {
            content = screenText(screen);
        } else {
            content = stateJson_ ? stateJson_() : std::string("{}");
            if (content.empty() || content.back() != '\n')
                content += '\n';
        }
        written = writeTextFileAtomically(event.text, content, error);
    }
    if (!written) {
        // A run whose files cannot be written has failed; it stops at once.
        std::fprintf(stderr, "uranus-finder: %s\n", error.c_str());
        throw ProgramExit{1};
    }
}

void HeadlessBackend::carryOutOutputs(const Raster& screen) {
    while (next_ < events_.size() && events_[next_].kind != Event::Kind::key &&
           events_[next_].kind != Event::Kind::typed && events_[next_].kind != Event::Kind::idle) {
        writeOutput(events_[next_], screen);
        ++next_;
    }
}

std::string HeadlessBackend::takeKey() {
    Event& event = events_[next_];
    if (event.kind == Event::Kind::key) {
        ++next_;
        return event.text;
    }
    // count is the index of the next character: "type AB" holds A, B and Enter, and taking Enter
    // moves next_ on.
    std::string key(1, event.text[static_cast<std::size_t>(event.count)]);
    if (static_cast<std::size_t>(++event.count) == event.text.size())
        ++next_;
    return key;
}

std::string HeadlessBackend::readKey(const Raster& screen) {
    for (;;) {
        carryOutOutputs(screen);
        if (next_ >= events_.size())
            endOfScript();
        if (events_[next_].kind != Event::Kind::idle)
            return takeKey();
        ++next_;  // an idle event: a blocking read skips it
    }
}

std::string HeadlessBackend::pollKey(const Raster& screen) {
    // Counted before the outputs, so that a clock line carried out in this call sets the count
    // back to 0 and starts exactly at its instant.
    ++clockPolls_;  // the time slot of the pass that polls
    carryOutOutputs(screen);
    if (next_ >= events_.size())
        endOfScript();
    Event& event = events_[next_];
    if (event.kind != Event::Kind::idle)
        return takeKey();
    // "idle 3" answers three polls with no key, the third moving on; the parser drops "idle 0", so
    // count starts at 1 or more.
    if (--event.count == 0)
        ++next_;
    return "";
}

}  // namespace uf
