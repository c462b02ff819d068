#include "Spread.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace bench {
namespace {

// A slow round slows both programs: paired by round, the ratio stays put where the ratio of
// the medians would not.
TEST(RoundRatios, PairFiguresOfTheSameRound) {
    const std::vector<double> ours = {1, 4, 2};
    const std::vector<double> theirs = {2, 8, 4};
    EXPECT_EQ(perRoundRatios(ours, theirs), (std::vector<double>{0.5, 0.5, 0.5}));
    EXPECT_EQ(perRoundDifferences(ours, theirs), (std::vector<double>{-1, -4, -2}));
    EXPECT_EQ(spreadOf(perRoundRatios({3, 1}, {1, 2}))->median, 1.75);
}

TEST(RoundRatios, ARoundWithNothingToDivideByHasNoRatio) {
    EXPECT_EQ(perRoundRatios({1, 2, 3}, {2, 0, 3}), (std::vector<double>{0.5, 1}));
}

TEST(RoundRatios, FiguresFromDifferentRoundCountsDoNotPair) {
    EXPECT_THROW(perRoundRatios({1, 2}, {1}), std::invalid_argument);
    EXPECT_THROW(perRoundDifferences({1}, {1, 2}), std::invalid_argument);
}

TEST(RoundRatios, QuartilesInterpolateBetweenSortedValues) {
    const std::optional<Spread> spread = spreadOf({4, 1, 3, 2, 5});
    ASSERT_TRUE(spread);
    EXPECT_EQ(spread->median, 3);
    EXPECT_EQ(spread->lowerQuartile, 2);
    EXPECT_EQ(spread->upperQuartile, 4);
    EXPECT_EQ(spreadOf({1, 2})->median, 1.5);
    EXPECT_FALSE(spreadOf({}));
}

} // namespace
} // namespace bench
