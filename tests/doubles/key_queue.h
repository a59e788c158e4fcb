#pragma once
// The keyboard of the tests: a console backend fed from a queue filled in advance.
#include <deque>
#include <string>
#include <string_view>

#include "console/console.h"

namespace uf {

// A backend for tests: the keys are queued in advance. An empty string in the queue is one poll
// that finds no key (readKey skips it). When the queue is empty, any read ends the run by
// throwing ProgramExit{0}, like a headless script that has run out.
class KeyQueue : public ConsoleBackend {
  public:
    void push(std::string key) { keys_.push_back(std::move(key)); }
    void pushText(std::string_view text) {
        for (char c : text)
            keys_.emplace_back(1, c);
    }
    void pushLine(std::string_view text) {
        pushText(text);
        push("\r");
    }
    void pushIdle(int polls) {
        for (int i = 0; i < polls; ++i)
            keys_.emplace_back();
    }
    std::size_t pending() const { return keys_.size(); }

    std::string readKey(const Raster&) override {
        while (!keys_.empty() && keys_.front().empty())
            keys_.pop_front();
        return take();
    }
    std::string pollKey(const Raster&) override { return take(); }

  private:
    std::string take() {
        if (keys_.empty())
            throw ProgramExit{0};
        std::string key = std::move(keys_.front());
        keys_.pop_front();
        return key;
    }
    std::deque<std::string> keys_;
};

}  // namespace uf
