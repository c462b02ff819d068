#pragma once

#include "TemporaryDirectory.hpp"
#include "TerminalQueries.hpp"
#include "pty/ProgramInTerminal.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

using BenchClock = pty::Clock;
using Instant = pty::Instant;
using Milliseconds = std::chrono::milliseconds;
using ScreenCondition = std::function<bool(const pty::ScreenSnapshot &)>;

// The output that came in one stretch of reading: each read's bytes and when it returned.
struct Burst {
    std::vector<pty::Arrival> chunks;

    std::string bytes() const;
    std::size_t size() const;
    std::optional<Instant> first() const;
    std::optional<Instant> last() const;
};

// A key sent to the program and what it wrote back.
struct KeyAnswer {
    Instant sent;
    Burst answer;
    std::optional<double> latencyMs() const;
};

// A program started in a pseudo-terminal in a fresh directory. While a figure is taken its
// output is only read and timed, a chunk per read; the terminal emulator is given it once the
// reading is over, so that no program's timestamps wait behind the emulator's work on its own
// output. Only when the program asks the terminal something (a cursor report, say) does the
// emulator get the output at once, so that its answer goes back as a terminal's would.
class ObservedProgram {
public:
    explicit ObservedProgram(pty::ChildCommand command);

    pty::PtyChild &process() { return program_.child(); }
    // The screen as the emulator shows it after the output read so far.
    pty::TerminalScreen &screen() { return program_.screen(); }
    Instant started() const { return program_.child().started(); }
    int requestsAnswered() const { return queries_.requestsSeen(); }

    // Reads until no output has come for the quiet time (or until the deadline).
    Burst recordUntilQuiet(Milliseconds quiet, Instant deadline);
    // Reads for exactly this long.
    Burst recordFor(Milliseconds length);
    KeyAnswer press(std::string_view key, Milliseconds quiet, Milliseconds timeout);
    std::optional<int> waitForExit(Milliseconds timeout);
    // Asks the program to end, and kills it if it has not after a while.
    void stop();

private:
    Burst newBurst();
    bool record(Instant deadline, Burst &burst);
    // Gives the emulator the burst's chunks it has not seen yet and sends its answers.
    void showOnScreen(const Burst &burst);

    testing_support::TemporaryDirectory directory_{"bench"};
    pty::ProgramInTerminal program_;
    TerminalQueryWatch queries_;
    std::size_t shownChunks_ = 0;
};

} // namespace bench
