#include "ObservedProgram.hpp"

#include <algorithm>

namespace bench {

namespace {

constexpr Milliseconds stopGrace{500};

} // namespace

std::optional<double> KeyAnswer::latencyMs() const {
    if (!answer.first) {
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(*answer.first - sent).count();
}

ObservedProgram::ObservedProgram(pty::ChildCommand command)
    : program_(command.rows, command.columns) {
    command.directory = directory_.path();
    program_.start(command);
}

std::optional<pty::Arrival> ObservedProgram::take(Instant deadline, Burst &burst) {
    std::optional<pty::Arrival> arrival = program_.take(deadline);
    if (!arrival) {
        return arrival;
    }
    if (!burst.first) {
        burst.first = arrival->at;
    }
    burst.last = arrival->at;
    burst.bytes += arrival->bytes;
    return arrival;
}

std::optional<Instant> ObservedProgram::waitUntil(const ScreenCondition &condition,
                                                  Milliseconds timeout) {
    const Instant end = BenchClock::now() + timeout;
    Burst ignored;
    while (BenchClock::now() < end) {
        const std::optional<pty::Arrival> arrival =
            take(std::min(end, BenchClock::now() + pty::ProgramInTerminal::slice), ignored);
        if (!arrival) {
            if (!process().running()) {
                return std::nullopt;
            }
            continue;
        }
        if (condition(program_.screen().snapshot())) {
            return arrival->at;
        }
    }
    return std::nullopt;
}

Burst ObservedProgram::settle(Milliseconds quiet, Milliseconds timeout) {
    const Instant end = BenchClock::now() + timeout;
    Burst burst;
    for (;;) {
        const Instant quietEnd = BenchClock::now() + quiet;
        if (quietEnd > end || !take(quietEnd, burst)) {
            return burst;
        }
    }
}

Burst ObservedProgram::collectFor(Milliseconds length) {
    const Instant end = BenchClock::now() + length;
    Burst burst;
    while (BenchClock::now() < end) {
        take(end, burst);
    }
    return burst;
}

KeyAnswer ObservedProgram::press(std::string_view key, Milliseconds quiet, Milliseconds timeout) {
    KeyAnswer result;
    result.sent = BenchClock::now();
    program_.send(key);
    result.answer = settle(quiet, timeout);
    return result;
}

std::optional<int> ObservedProgram::waitForExit(Milliseconds timeout) {
    return program_.waitForExit(BenchClock::now() + timeout);
}

void ObservedProgram::stop() {
    program_.end(stopGrace);
}

} // namespace bench
