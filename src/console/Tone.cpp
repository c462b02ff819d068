/*
 * Lays tones end to end on a time line that the caller drains by passing in the current time.
 */
#include "console/Tone.hpp"

#include <algorithm>

namespace console {

void ToneSchedule::add(std::span<const Tone> tones, TimePoint now) {
    TimePoint start = std::max(now, lastEnd_);
    // Four beeps of about 220 ms asked for together would start at 0, 220, 440 and 659 ms, so the
    // fourth is dropped.
    if (start - now > maxToneDelay) {
        return;
    }
    for (const Tone &tone : tones) {
        queued_.push_back({tone, start});
        start += tone.length;
    }
    lastEnd_ = start;
}

std::optional<Tone> ToneSchedule::takeDue(TimePoint now) {
    if (queued_.empty() || queued_.front().start > now) {
        return std::nullopt;
    }
    const Tone tone = queued_.front().tone;
    queued_.pop_front();
    return tone;
}

std::optional<TimePoint> ToneSchedule::nextStart() const {
    if (queued_.empty()) {
        return std::nullopt;
    }
    return queued_.front().start;
}

void ToneSchedule::stop(TimePoint now) {
    queued_.clear();
    // Lets the next tone start at once.
    lastEnd_ = now;
}

} // namespace console
