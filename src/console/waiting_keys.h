#pragma once
// The keys a window has received and the program has not yet taken. A chart pass takes all of
// them, so that a burst of keys is over within a pass; a key held down adds its repeats only
// while few keys wait, so that a held Z or F stops changing the chart as soon as it is let go,
// however slow the passes. Keys pressed one by one are all kept (a typed date loses no digit).
#include <cstddef>
#include <deque>
#include <string>

namespace uf {

class WaitingKeys {
  public:
    // An automatic repeat of a held key is kept only while fewer keys than this wait.
    static constexpr std::size_t mostForARepeat = 3;

    // Given a key's text and whether it is the keyboard's automatic repeat of a held key; keeps
    // it, or drops a repeat when mostForARepeat keys wait.
    void push(std::string key, bool repeat) {
        if (repeat && keys_.size() >= mostForARepeat)
            return;
        keys_.push_back(std::move(key));
    }
    bool empty() const { return keys_.empty(); }
    std::size_t size() const { return keys_.size(); }
    // The oldest key, taken; "" when none waits.
    std::string take() {
        if (keys_.empty())
            return "";
        std::string key = std::move(keys_.front());
        keys_.pop_front();
        return key;
    }

  private:
    std::deque<std::string> keys_;
};

}  // namespace uf
