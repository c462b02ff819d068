#pragma once

#include "PtyProcess.hpp"
#include "TerminalView.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bench {

using Milliseconds = std::chrono::milliseconds;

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

// A program in a pseudo-terminal whose output is both counted byte for byte and read through a
// terminal emulator, so that a test can wait for what the screen shows.
class ObservedProgram {
public:
    explicit ObservedProgram(const Command &command);

    PtyProcess &process() { return process_; }
    TerminalView &view() { return view_; }
    Instant started() const { return process_.started(); }
    const std::string &output() const { return output_; }

    // Reads until the condition holds on the screen: the arrival of the output that made it
    // hold, or nothing when the time ran out.
    std::optional<Instant> waitUntil(const std::function<bool(const TerminalView &)> &condition,
                                     Milliseconds timeout);
    // Reads until no output has come for the quiet time (or the time-out passed).
    Burst settle(Milliseconds quiet, Milliseconds timeout);
    // Reads for exactly this long.
    Burst collectFor(Milliseconds length);
    KeyAnswer press(std::string_view key, Milliseconds quiet, Milliseconds timeout);

private:
    std::optional<Arrival> take(Instant deadline, Burst &burst);

    PtyProcess process_;
    TerminalView view_;
    std::string output_;
};

} // namespace bench
