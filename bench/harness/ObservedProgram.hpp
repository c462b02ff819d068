#pragma once

#include "TemporaryDirectory.hpp"
#include "pty/ProgramInTerminal.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bench {

using BenchClock = pty::Clock;
using Instant = pty::Instant;
using Milliseconds = std::chrono::milliseconds;
using ScreenCondition = std::function<bool(const pty::ScreenSnapshot &)>;

// The output that came in one stretch of reading.
struct Burst {
    std::string bytes;
    std::optional<Instant> first;
    std::optional<Instant> last;
};

// A key sent to the program and what it wrote back.
struct KeyAnswer {
    Instant sent;
    Burst answer;
    std::optional<double> latencyMs() const;
};

// A program started in a pseudo-terminal in a fresh directory, whose output is both timed as
// it comes and read through a terminal emulator, so that a run can wait for what the screen
// shows.
class ObservedProgram {
public:
    explicit ObservedProgram(pty::ChildCommand command);

    pty::PtyChild &process() { return program_.child(); }
    pty::TerminalScreen &screen() { return program_.screen(); }
    Instant started() const { return program_.child().started(); }
    const std::string &output() const { return program_.output(); }

    // Reads until the condition holds on the screen: the arrival of the output that made it
    // hold, or nothing when the time ran out or the program ended.
    std::optional<Instant> waitUntil(const ScreenCondition &condition, Milliseconds timeout);
    // Reads until no output has come for the quiet time (or the time-out passed).
    Burst settle(Milliseconds quiet, Milliseconds timeout);
    // Reads for exactly this long.
    Burst collectFor(Milliseconds length);
    KeyAnswer press(std::string_view key, Milliseconds quiet, Milliseconds timeout);
    std::optional<int> waitForExit(Milliseconds timeout);
    // Asks the program to end, and kills it if it has not after a while.
    void stop();

private:
    std::optional<pty::Arrival> take(Instant deadline, Burst &burst);

    testing_support::TemporaryDirectory directory_{"bench"};
    pty::ProgramInTerminal program_;
};

} // namespace bench
