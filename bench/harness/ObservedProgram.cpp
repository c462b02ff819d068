/*
 * Reads a program's output into bursts with a timestamp per chunk and passes them to the terminal
 * emulator afterwards. The public reading methods open a burst with newBurst, fill it through
 * record and finish with showOnScreen, so the screen is current when they return. A position in
 * the burst, shared by these methods, keeps a chunk from being shown twice.
 */
#include "ObservedProgram.hpp"

namespace bench {

namespace {

constexpr Milliseconds stopGrace{500};
// Room for the reads of a start screen, so that the list does not grow while output comes.
constexpr std::size_t expectedChunks = 256;

} // namespace

std::string Burst::bytes() const {
    std::string all;
    for (const pty::Arrival &chunk : chunks) {
        all += chunk.bytes;
    }
    return all;
}

std::size_t Burst::size() const {
    std::size_t total = 0;
    for (const pty::Arrival &chunk : chunks) {
        total += chunk.bytes.size();
    }
    return total;
}

std::optional<Instant> Burst::first() const {
    if (chunks.empty()) {
        return std::nullopt;
    }
    return chunks.front().at;
}

std::optional<Instant> Burst::last() const {
    if (chunks.empty()) {
        return std::nullopt;
    }
    return chunks.back().at;
}

// Counts to the first chunk and not to the end of the answer; no output means no latency rather
// than zero.
std::optional<double> KeyAnswer::latencyMs() const {
    const std::optional<Instant> first = answer.first();
    if (!first) {
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(*first - sent).count();
}

ObservedProgram::ObservedProgram(pty::ChildCommand command)
    : program_(command.rows, command.columns) {
    command.directory = directory_.path();
    program_.start(command);
}

bool ObservedProgram::record(Instant deadline, Burst &burst) {
    std::optional<pty::Arrival> arrival = program_.child().read(deadline);
    if (!arrival) {
        return false;
    }
    // The bytes are examined before they are moved into the burst, and shown after, since
    // showOnScreen reads them from there.
    const bool asks = queries_.endsRequestIn(arrival->bytes);
    burst.chunks.push_back(std::move(*arrival));
    if (asks) {
        showOnScreen(burst);
    }
    return true;
}

void ObservedProgram::showOnScreen(const Burst &burst) {
    // Goes on where the last call stopped, which holds only while the same burst is passed;
    // newBurst sets the position back to zero.
    for (; shownChunks_ < burst.chunks.size(); ++shownChunks_) {
        program_.screen().feed(burst.chunks[shownChunks_].bytes);
    }
    if (const std::string replies = program_.screen().takeReplies(); !replies.empty()) {
        program_.send(replies);
    }
}

Burst ObservedProgram::newBurst() {
    shownChunks_ = 0;
    Burst burst;
    burst.chunks.reserve(expectedChunks);
    return burst;
}

Burst ObservedProgram::recordUntilQuiet(Milliseconds quiet, Instant deadline) {
    Burst burst = newBurst();
    for (;;) {
        // Each chunk starts the quiet time afresh. Reading also stops when a whole quiet time no
        // longer fits: with 300 ms of quiet and 200 ms left, nothing more is read.
        const Instant quietEnd = BenchClock::now() + quiet;
        if (quietEnd > deadline || !record(quietEnd, burst)) {
            break;
        }
    }
    showOnScreen(burst);
    return burst;
}

Burst ObservedProgram::recordFor(Milliseconds length) {
    const Instant end = BenchClock::now() + length;
    Burst burst = newBurst();
    while (BenchClock::now() < end) {
        // The result is ignored because only the clock ends this loop: a silent or ended program
        // does not shorten the stretch.
        record(end, burst);
    }
    showOnScreen(burst);
    return burst;
}

KeyAnswer ObservedProgram::press(std::string_view key, Milliseconds quiet, Milliseconds timeout) {
    KeyAnswer result;
    // Taken before the write, so the latency includes the time it takes to send the key.
    result.sent = BenchClock::now();
    program_.send(key);
    result.answer = recordUntilQuiet(quiet, result.sent + timeout);
    return result;
}

std::optional<int> ObservedProgram::waitForExit(Milliseconds timeout) {
    return program_.waitForExit(BenchClock::now() + timeout);
}

void ObservedProgram::stop() {
    program_.end(stopGrace);
}

} // namespace bench
