#pragma once

#include "console/base/Clock.hpp"

#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <span>

namespace console {

struct Tone {
    int frequencyHz;
    Duration length;

    bool operator==(const Tone &) const = default;
};

inline constexpr Tone beepTone{800, 4 * clockTick};
inline constexpr Tone refusalHighTone{1000, clockTick};
inline constexpr Tone refusalLowTone{500, clockTick};
// The line editor's answer to a key it refuses: high, then low.
inline constexpr std::array<Tone, 2> refusalTones{refusalHighTone, refusalLowTone};

// How far behind the moment it is asked for a tone may start. Tones never overlap, so a burst
// of refused keys (a paste) would otherwise go on sounding long after its last key.
inline constexpr Duration maxToneDelay = std::chrono::milliseconds(500);

// Tones play one after another and never overlap: a tone started while another sounds is
// held until that one has ended. The program never waits for them.
class ToneSchedule {
public:
    // Queues tones to sound one after the other once every earlier one has ended, unless the
    // first of them could only start more than maxToneDelay from now: then none is queued.
    void add(std::span<const Tone> tones, TimePoint now);
    // The next tone whose start time has come, taken off the schedule.
    std::optional<Tone> takeDue(TimePoint now);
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
