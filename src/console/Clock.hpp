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
};

class SystemClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
};

} // namespace console
