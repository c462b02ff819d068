#pragma once

#include "console/Clock.hpp"

#include <deque>
#include <optional>

namespace console {

struct Tone {
    int frequencyHz;
    Duration length;

    bool operator==(const Tone &) const = default;
};

inline constexpr Tone beepTone{800, 4 * clockTick};
inline constexpr Tone refusalHighTone{1000, clockTick};
inline constexpr Tone refusalLowTone{500, clockTick};

// Tones play one after another and never overlap: a tone started while another sounds is
// held until that one has ended. The program never waits for them.
class ToneSchedule {
public:
    // Queues a tone to start when every earlier one has ended.
    void add(const Tone &tone, TimePoint now);
    // The tones whose start time has come, in order; each is removed from the schedule.
    std::deque<Tone> due(TimePoint now);
    // When the next queued tone starts, if any is queued.
    std::optional<TimePoint> nextStart() const;
    void stop(TimePoint now);

private:
    struct Scheduled {
        Tone tone;
        TimePoint start;
    };
    std::deque<Scheduled> queued_;
    TimePoint lastEnd_{};
};

} // namespace console
