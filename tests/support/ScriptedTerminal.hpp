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
// program starts; keys given to type() arrive one at a time, each when the program next waits,
// and the typing interval after the one before it.
class ScriptedTerminal final : public console::Terminal {
public:
    explicit ScriptedTerminal(FakeClock &clock) : clock_(clock) {}

    void typeAhead(const console::KeyText &key) { waiting_.push_back(Pending{key}); }
    void type(const console::KeyText &key) { script_.push_back(Pending{key}); }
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
    void setTypingInterval(console::Duration interval) { typingInterval_ = interval; }
    // Once the script has run out, waits without a sooner deadline last until then, as if
    // nothing were typed meanwhile.
    void stayQuietUntil(console::TimePoint when) { quietUntil_ = when; }

    // The window becomes too small for the screen, and, as a step of the script, large enough
    // again.
    void hideScreen() { screenShown_ = false; }
    void showScreenLater() { script_.push_back(Pending{{}, false, true}); }
    bool screenShown() const override { return screenShown_; }

    void show(const console::Screen &screen) override {
        shown_ = screen;
        ++shows_;
    }
    std::optional<int> endingSignal() const override { return ending_; }
    void takeKeys(console::KeyQueue &queue) override {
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
        deadlines_.push_back(deadline);
        if (!script_.empty()) {
            const Pending next = script_.front();
            script_.pop_front();
            if (next.showsScreen) {
                screenShown_ = true;
            } else {
                clock_.advance(typingInterval_);
                waiting_.push_back(next);
            }
            return;
        }
        const bool quiet = quietUntil_ && clock_.now() < *quietUntil_;
        if (deadline && (!quiet || *deadline <= *quietUntil_)) {
            clock_.advanceTo(*deadline);
            return;
        }
        if (quiet) {
            clock_.advanceTo(*quietUntil_);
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
    // The deadline of each wait, in order: none when the program would sleep until input.
    const std::vector<std::optional<console::TimePoint>> &deadlinesOfWaits() const {
        return deadlines_;
    }
    bool scriptDone() const { return script_.empty() && waiting_.empty(); }

private:
    struct Pending {
        console::KeyText text;
        bool isBreak = false;
        bool showsScreen = false;
    };
    FakeClock &clock_;
    std::optional<int> ending_;
    std::deque<Pending> waiting_;
    std::deque<Pending> script_;
    std::vector<SoundedTone> tones_;
    console::Screen shown_;
    std::vector<console::Screen> screensAtWaits_;
    std::vector<std::optional<console::TimePoint>> deadlines_;
    console::Duration typingInterval_{};
    std::optional<console::TimePoint> quietUntil_;
    bool screenShown_ = true;
    int shows_ = 0;
    int waits_ = 0;
};

} // namespace testing_support
