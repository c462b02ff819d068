#include "RecordedScreens.hpp"

#include "DesignerRun.hpp"

#include <deque>

namespace bench {

namespace {

struct ScriptEnded {};

// Hands the program one key each time it waits and keeps every screen it shows; ends the run
// when the program waits after the last key.
class RecordingTerminal final : public console::Terminal {
public:
    explicit RecordingTerminal(const std::vector<console::KeyText> &keys)
        : script_(keys.begin(), keys.end()) {}

    void show(const console::Screen &screen) override { shown.push_back(screen); }
    void takeKeys(console::KeyQueue &queue) override {
        if (next_) {
            queue.push(*next_);
            next_.reset();
        }
    }
    void waitForInput(std::optional<console::TimePoint>) override {
        if (script_.empty()) {
            throw ScriptEnded{};
        }
        next_ = script_.front();
        script_.pop_front();
    }
    void sound(const console::Tone &) override {}

    std::vector<console::Screen> shown;

private:
    std::deque<console::KeyText> script_;
    std::optional<console::KeyText> next_;
};

} // namespace

std::vector<console::Screen> recordScreens(const std::vector<console::KeyText> &keys) {
    RecordingTerminal terminal(keys);
    try {
        runDesigner(terminal);
    } catch (const ScriptEnded &) {
    }
    return terminal.shown;
}

} // namespace bench
