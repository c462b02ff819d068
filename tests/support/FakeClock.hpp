#pragma once

#include "console/Clock.hpp"

namespace testing_support {

class FakeClock final : public console::Clock {
public:
    console::TimePoint now() const override { return now_; }
    void advance(console::Duration by) { now_ += by; }
    void advanceTo(console::TimePoint when) {
        if (when > now_) {
            now_ = when;
        }
    }

private:
    console::TimePoint now_{std::chrono::seconds(1000)};
};

} // namespace testing_support
