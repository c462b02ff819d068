#pragma once

#include "ObservedProgram.hpp"

#include <cstddef>
#include <optional>

namespace bench {

// Finds, after the reading, the read that completed a screen: the chunks are given to a fresh
// terminal emulator one at a time, and the first one after which the screen meets the
// condition is the one whose arrival counts.
class FrameReplay {
public:
    FrameReplay(int rows, int columns, ScreenCondition complete);

    // Goes on from the chunks given before; the arrival of the completing chunk once there is
    // one.
    std::optional<Instant> replay(const Burst &burst);
    // How many chunks it took, counting from the first ever given.
    std::optional<std::size_t> completingChunk() const { return completingChunk_; }
    // What the emulator sent back while replaying: answers to the program's requests.
    const std::string &answers() const { return answers_; }

private:
    pty::TerminalScreen screen_;
    ScreenCondition complete_;
    std::size_t chunksGiven_ = 0;
    std::optional<std::size_t> completingChunk_;
    std::optional<Instant> completedAt_;
    std::string answers_;
};

} // namespace bench
