#include "ObservedProgram.hpp"

namespace bench {

std::optional<double> KeyAnswer::latencyMs() const {
    if (!answer.first) {
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(*answer.first - sent).count();
}

ObservedProgram::ObservedProgram(const Command &command)
    : process_(command), view_(command.rows, command.columns) {}

std::optional<Arrival> ObservedProgram::take(Instant deadline, Burst &burst) {
    std::optional<Arrival> arrival = process_.read(deadline);
    if (!arrival) {
        return arrival;
    }
    if (!burst.first) {
        burst.first = arrival->at;
    }
    burst.last = arrival->at;
    burst.bytes += arrival->bytes;
    output_ += arrival->bytes;
    view_.feed(arrival->bytes);
    if (const std::string replies = view_.takeReplies(); !replies.empty()) {
        process_.send(replies);
    }
    return arrival;
}

std::optional<Instant>
ObservedProgram::waitUntil(const std::function<bool(const TerminalView &)> &condition,
                           Milliseconds timeout) {
    const Instant end = BenchClock::now() + timeout;
    Burst ignored;
    while (BenchClock::now() < end) {
        const std::optional<Arrival> arrival = take(end, ignored);
        if (!arrival) {
            if (!process_.running()) {
                return std::nullopt;
            }
            continue;
        }
        if (condition(view_)) {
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
        if (!take(end, burst) && !process_.running()) {
            break;
        }
    }
    return burst;
}

KeyAnswer ObservedProgram::press(std::string_view key, Milliseconds quiet, Milliseconds timeout) {
    KeyAnswer result;
    result.sent = BenchClock::now();
    process_.send(key);
    result.answer = settle(quiet, timeout);
    return result;
}

} // namespace bench
