/*
 * A clock that moves only when told to, with the monotonic time and the wall time set
 * independently of each other.
 */
#pragma once

#include "console/base/Clock.hpp"

namespace testing_support {

class FakeClock final : public console::Clock {
public:
    console::TimePoint now() const override { return now_; }
    std::chrono::system_clock::time_point wallTime() const override { return wallTime_; }
    void setWallTime(std::chrono::system_clock::time_point when) { wallTime_ = when; }
    void advance(console::Duration by) { now_ += by; }
    // A time already passed is ignored, so this call never turns the clock back.
    void advanceTo(console::TimePoint when) {
        if (when > now_) {
            now_ = when;
        }
    }

private:
    console::TimePoint now_{std::chrono::seconds(1000)};
    std::chrono::system_clock::time_point wallTime_{};
};

} // namespace testing_support
