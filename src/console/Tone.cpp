#include "console/Tone.hpp"

#include <algorithm>

namespace console {

void ToneSchedule::add(const Tone &tone, TimePoint now) {
    const TimePoint start = std::max(now, lastEnd_);
    queued_.push_back({tone, start});
    lastEnd_ = start + tone.length;
}

std::deque<Tone> ToneSchedule::due(TimePoint now) {
    std::deque<Tone> ready;
    while (!queued_.empty() && queued_.front().start <= now) {
        ready.push_back(queued_.front().tone);
        queued_.pop_front();
    }
    return ready;
}

std::optional<TimePoint> ToneSchedule::nextStart() const {
    if (queued_.empty()) {
        return std::nullopt;
    }
    return queued_.front().start;
}

void ToneSchedule::stop(TimePoint now) {
    queued_.clear();
    lastEnd_ = now;
}

} // namespace console
