#pragma once

#include <chrono>

namespace console {

using TimePoint = std::chrono::steady_clock::time_point;
using Duration = std::chrono::steady_clock::duration;

// The PC timer tick that tone lengths are counted in: 1/18.2 s.
inline constexpr auto clockTick = std::chrono::microseconds(54945);

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    // The time of day and the date, for what the program shows of them.
    virtual std::chrono::system_clock::time_point wallTime() const = 0;
};

class SystemClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    std::chrono::system_clock::time_point wallTime() const override {
        return std::chrono::system_clock::now();
    }
};

} // namespace console
