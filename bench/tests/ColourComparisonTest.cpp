#include "ColourComparison.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace bench {
namespace {

const ComparisonRow &rowStarting(const std::vector<ComparisonRow> &rows, const std::string &label) {
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const ComparisonRow &row) {
        return row.label.starts_with(label);
    });
    if (found == rows.end()) {
        throw std::out_of_range("no row " + label);
    }
    return *found;
}

// A round that is slow for one run is not slow for the other: the start-up and memory ratios
// pair the runs of a round, where the ratio of the medians would give 2.5 here.
TEST(ColourComparison, StartUpIsComparedRoundByRound) {
    const Samples palette = {{Figure::startUpMs, {1, 5, 2}}, {Figure::peakResidentKib, {2, 2, 4}}};
    const Samples pc = {{Figure::startUpMs, {2, 5, 8}}, {Figure::peakResidentKib, {2, 3, 4}}};
    const auto rows = colourComparisonRows(palette, pc, nullptr);
    const ComparisonRow &startUp = rowStarting(rows, "Start-up");
    ASSERT_TRUE(startUp.ratio);
    EXPECT_TRUE(startUp.ratioPerRound);
    EXPECT_EQ(startUp.ratio->median, 2);
    EXPECT_EQ(startUp.ratio->highest, 4);
    EXPECT_EQ(rowStarting(rows, "Peak").ratio->highest, 1.5);
}

// The PC colours are held to the goal the palette meets: the echo's bytes, and start-up's share
// of dialog's in the same round.
TEST(ColourComparison, ThePcColoursMeetTheGoalsOnTheirOwnFigures) {
    const Samples palette = {{Figure::startUpMs, {0.8, 0.8, 0.8}},
                             {Figure::acceptedKeyBytes, {11, 11, 28}},
                             {Figure::startBytes, {900, 900, 900}}};
    const Samples pc = {{Figure::startUpMs, {1, 1, 0.8}},
                        {Figure::acceptedKeyBytes, {11, 40, 40}},
                        {Figure::startBytes, {920, 920, 920}}};
    const Samples dialog = {{Figure::startUpMs, {2, 2, 2}}};
    const auto rows = colourComparisonRows(palette, pc, &dialog);

    const ComparisonRow &echo = rowStarting(rows, "Bytes per echo");
    EXPECT_EQ(echo.palette->median, 11);
    EXPECT_EQ(echo.pcColours->median, 40);
    EXPECT_EQ(echo.met, false);
    EXPECT_FALSE(echo.ratioPerRound);
    EXPECT_DOUBLE_EQ(rowStarting(rows, "Bytes for the start screen").ratio->median, 920.0 / 900);

    const ComparisonRow &share = rowStarting(rows, "  over dialog's");
    EXPECT_DOUBLE_EQ(share.palette->median, 0.4);
    EXPECT_DOUBLE_EQ(share.pcColours->median, 0.5);
    EXPECT_EQ(share.met, false);
    EXPECT_EQ(share.goal, "<= 0.45 (median)");
}

TEST(ColourComparison, WithoutDialogThereIsNoShareOfItsStartUp) {
    const Samples samples = {{Figure::startUpMs, {1, 2}}, {Figure::acceptedKeyBytes, {11, 11}}};
    const auto rows = colourComparisonRows(samples, samples, nullptr);
    EXPECT_THROW(rowStarting(rows, "  over dialog's"), std::out_of_range);
    EXPECT_EQ(rowStarting(rows, "Bytes per echo").met, true);
}

} // namespace
} // namespace bench
