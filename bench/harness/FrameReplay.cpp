/*
 * Feeds chunks to an emulator and tests the screen after each, stopping for good at the first that
 * completes it; later calls then return the same arrival and feed nothing more.
 */
#include "FrameReplay.hpp"

#include <utility>

namespace bench {

FrameReplay::FrameReplay(int rows, int columns, ScreenCondition complete)
    : screen_(rows, columns), complete_(std::move(complete)) {}

std::optional<Instant> FrameReplay::replay(const Burst &burst) {
    for (const pty::Arrival &chunk : burst.chunks) {
        if (completedAt_) {
            break;
        }
        screen_.feed(chunk.bytes);
        answers_ += screen_.takeReplies();
        ++chunksGiven_;
        if (complete_(screen_.snapshot())) {
            completingChunk_ = chunksGiven_;
            completedAt_ = chunk.at;
        }
    }
    return completedAt_;
}

} // namespace bench
