#pragma once

#include "console/Tone.hpp"
#include "console/base/Clock.hpp"
#include "console/keyboard/KeyQueue.hpp"
#include "console/screen/Screen.hpp"

#include <optional>

namespace console {

// The platform under the console: something that shows the screen model, delivers keys and
// sounds tones. The real one is a terminal; tests use a scripted one.
class Terminal {
public:
    virtual ~Terminal() = default;

    // Shows the screen as it stands now, cursor included.
    virtual void show(const Screen &screen) = 0;
    // Moves every key already typed into the queue, without waiting.
    virtual void takeKeys(KeyQueue &queue) = 0;
    // The signal that asks the program to end, once one came: the first of them counts. A
    // terminal that went away is a hang-up (SIGHUP), also when no signal came with it.
    virtual std::optional<int> endingSignal() const { return std::nullopt; }
    // Sleeps until input arrives or the deadline passes (no deadline: until input); returns at
    // once when the program must end.
    virtual void waitForInput(std::optional<TimePoint> deadline) = 0;
    // Starts a tone and returns at once.
    virtual void sound(const Tone &tone) = 0;
    // Whether the user sees the screen now; not while the window is too small for it.
    virtual bool screenShown() const { return true; }
};

} // namespace console
