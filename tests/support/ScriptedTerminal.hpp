#pragma once

#include "FakeClock.hpp"
#include "console/Terminal.hpp"

#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

namespace testing_support {

// Thrown when the program waits for a key after the script has run out, so a test never
// hangs.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("the program waited for a key after the script ended") {}
};

struct SoundedTone {
    console::Tone tone;
    console::TimePoint at;
};

// A terminal driven by a script of keys. Keys given to typeAhead() are waiting before the
// program starts; keys given to type() arrive one at a time, each when the program next waits.
class ScriptedTerminal final : public console::Terminal {
public:
    explicit ScriptedTerminal(FakeClock &clock) : clock_(clock) {}

    void typeAhead(const console::KeyText &key) { waiting_.push_back(Pending{key, false}); }
    void type(const console::KeyText &key) { script_.push_back(Pending{key, false}); }
    void type(const std::vector<console::KeyText> &keys) {
        for (const auto &key : keys) {
            type(key);
        }
    }
    // Each character of the text as one ordinary key.
    void typeText(std::string_view text) {
        for (const char c : text) {
            type(console::KeyText(1, c));
        }
    }
    void typeBreak() { script_.push_back(Pending{{}, true}); }
    void typeAheadBreak() { waiting_.push_back(Pending{{}, true}); }
    // From now on the terminal reports that the program must end, as for the signal.
    void reportEnding(int signalNumber) { ending_ = signalNumber; }

    void show(const console::Screen &screen) override {
        shown_ = screen;
        ++shows_;
    }
    void takeKeys(console::KeyQueue &queue) override {
        if (ending_) {
            queue.pushEnding(*ending_);
        }
        for (const auto &key : waiting_) {
            if (key.isBreak) {
                queue.pushBreak();
            } else {
                queue.push(key.text);
            }
        }
        waiting_.clear();
    }
    void waitForInput(std::optional<console::TimePoint> deadline) override {
        ++waits_;
        screensAtWaits_.push_back(shown_);
        if (!script_.empty()) {
            waiting_.push_back(script_.front());
            script_.pop_front();
            return;
        }
        if (deadline) {
            clock_.advanceTo(*deadline);
            return;
        }
        throw ScriptExhausted();
    }
    void sound(const console::Tone &tone) override { tones_.push_back({tone, clock_.now()}); }

    const std::vector<SoundedTone> &tones() const { return tones_; }
    const console::Screen &shown() const { return shown_; }
    int shows() const { return shows_; }
    int waits() const { return waits_; }
    // What the terminal showed each time the program waited for input, in order.
    const std::vector<console::Screen> &screensAtWaits() const { return screensAtWaits_; }
    bool scriptDone() const { return script_.empty() && waiting_.empty(); }

private:
    struct Pending {
        console::KeyText text;
        bool isBreak;
    };
    FakeClock &clock_;
    std::optional<int> ending_;
    std::deque<Pending> waiting_;
    std::deque<Pending> script_;
    std::vector<SoundedTone> tones_;
    console::Screen shown_;
    std::vector<console::Screen> screensAtWaits_;
    int shows_ = 0;
    int waits_ = 0;
};

} // namespace testing_support
