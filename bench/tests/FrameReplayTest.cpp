#include "FrameReplay.hpp"

#include <gtest/gtest.h>

namespace bench {
namespace {

using namespace std::chrono_literals;

const Instant start{};

Burst burstOf(std::vector<std::string> reads, Instant first) {
    Burst burst;
    Instant at = first;
    for (std::string &bytes : reads) {
        burst.chunks.push_back({at, std::move(bytes)});
        at += 1ms;
    }
    return burst;
}

bool bothRowsShown(const pty::ScreenSnapshot &shown) {
    return shown.trimmed(1) == "top" && shown.trimmed(2) == "bottom";
}

TEST(FrameReplay, TheFirstReadAfterWhichTheScreenIsCompleteCounts) {
    FrameReplay replay(25, 80, bothRowsShown);
    // The cursor move to row 2 is cut in two; "bottom" is complete in the third read, and the
    // reads after it change nothing that matters.
    const Burst burst = burstOf({"top\033[", "2;1Hbot", "tom", "\033[3;1Hmore", "\033[m"}, start);
    EXPECT_EQ(replay.replay(burst), start + 2ms);
    EXPECT_EQ(replay.completingChunk(), 3u);
}

TEST(FrameReplay, GoesOnFromTheReadsGivenBefore) {
    FrameReplay replay(25, 80, bothRowsShown);
    EXPECT_FALSE(replay.replay(burstOf({"top", "\r\n"}, start)));
    EXPECT_FALSE(replay.completingChunk());
    EXPECT_EQ(replay.replay(burstOf({"botto", "m"}, start + 400ms)), start + 401ms);
    EXPECT_EQ(replay.completingChunk(), 4u);
    // Once complete, later output does not move it.
    EXPECT_EQ(replay.replay(burstOf({"\033[2J"}, start + 900ms)), start + 401ms);
}

TEST(FrameReplay, KeepsWhatTheTerminalAnswered) {
    FrameReplay replay(25, 80, bothRowsShown);
    replay.replay(burstOf({"top\033[6n"}, start));
    EXPECT_EQ(replay.answers(), "\033[1;4R");
}

} // namespace
} // namespace bench
