#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

namespace {

using e2e::describeScreen;
using e2e::expectedScreen;
using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalColour;
using e2e::TerminalSession;

// At 61 characters it fits on one row of a 79-column window but not of a 60-column one.
constexpr std::string_view enlargeRequest =
    "Please enlarge the window to 80 by 25 or press Ctrl-C to quit";

SessionOptions windowOf(int rows, int columns) {
    SessionOptions options;
    options.rows = rows;
    options.columns = columns;
    return options;
}

// The request, over as many rows as the window's width needs, and nothing else.
bool asksToEnlarge(const ScreenSnapshot &shown) {
    std::string text;
    for (int row = 1; row <= shown.rows; ++row) {
        const std::string line = shown.trimmed(row);
        if (!line.empty()) {
            // Blank rows are skipped and the others joined by one space, so a row ending in "to"
            // and a next one holding "quit" give "to quit"; a request broken inside a word would
            // not match.
            text += text.empty() ? line : " " + line;
        }
    }
    return text == enlargeRequest;
}

// Every cell outside the 80x25 screen at (top, left) is a blank in the border colour, blue.
void expectSurroundInBorderColour(const ScreenSnapshot &shown, int top, int left) {
    const TerminalColour blue = TerminalColour::palette(4);
    for (int row = 1; row <= shown.rows; ++row) {
        for (int column = 1; column <= shown.columns; ++column) {
            const bool inside =
                row >= top && row < top + 25 && column >= left && column < left + 80;
            if (!inside) {
                ASSERT_EQ(shown.cell(row, column).glyph, U' ') << row << "," << column;
                ASSERT_EQ(shown.cell(row, column).background, blue) << row << "," << column;
            }
        }
    }
}

TEST(WindowSizeTest, LargerWindowShowsTheScreenCentredInTheBorderColour) {
    TerminalSession session(windowOf(31, 101));
    session.startProgram();
    e2e::waitForStartScreen(session, 4, 11);
    const ScreenSnapshot shown = session.screen();
    EXPECT_EQ(describeScreen(shown, 4, 11), expectedScreen("start-screen.txt"));
    expectSurroundInBorderColour(shown, 4, 11);
}

TEST(WindowSizeTest, ScreenFollowsTheWindowWhenItGrows) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    session.resize(30, 90);
    e2e::waitForStartScreen(session, 3, 6);
    EXPECT_EQ(describeScreen(session.screen(), 3, 6), expectedScreen("start-screen.txt"));
    expectSurroundInBorderColour(session.screen(), 3, 6);
}

TEST(WindowSizeTest, SmallWindowAsksToBeEnlargedWhileTheProgramGoesOn) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    session.resize(20, 79);
    ASSERT_TRUE(session.waitFor(asksToEnlarge)) << describeScreen(session.screen());
    EXPECT_EQ(session.screen().trimmed(1), enlargeRequest);

    session.typeText("t");
    ASSERT_TRUE(session.waitForBells(1));
    session.settle();
    EXPECT_TRUE(asksToEnlarge(session.screen()));

    session.resize(25, 80);
    e2e::waitForStartScreen(session);
    EXPECT_EQ(session.screen().trimmed(15), "");
    EXPECT_EQ(session.screen().trimmed(1).substr(8),
              "Enter a letter, or hit 'W' for text, or hit 'X' to save & quit");
}

// 'X' with nothing chosen ends the program at once where the user can see it; unseen it does
// nothing, then or later.
TEST(WindowSizeTest, KeyThatEndsTheProgramIsRefusedWhileTheScreenCannotBeSeen) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    session.resize(24, 80);
    ASSERT_TRUE(session.waitFor(asksToEnlarge)) << describeScreen(session.screen());
    session.typeText("x");
    ASSERT_TRUE(session.waitForBells(1));
    session.settle();
    EXPECT_TRUE(session.running());
    EXPECT_TRUE(asksToEnlarge(session.screen()));

    // With the window restored, a key kept for later would end the program now; settling first
    // gives that time to show.
    session.resize(25, 80);
    session.settle();
    EXPECT_TRUE(session.running());
    EXPECT_TRUE(e2e::startScreenShown(session.screen()));
}

TEST(WindowSizeTest, ProgramStartedInASmallWindowShowsItsScreenOnceItFits) {
    TerminalSession session(windowOf(25, 60));
    session.startProgram();
    ASSERT_TRUE(session.waitFor(asksToEnlarge)) << describeScreen(session.screen());
    session.resize(24, 80);
    session.settle();
    EXPECT_TRUE(asksToEnlarge(session.screen()));

    session.resize(25, 80);
    e2e::waitForStartScreen(session);
    EXPECT_EQ(describeScreen(session.screen()), expectedScreen("start-screen.txt"));
}

// A window made smaller and the same size again while the program could not look: the size is
// what it was, but the terminal dropped rows when it shrank, and the screen is drawn anew.
TEST(WindowSizeTest, ShrinkAndRestoreUnseenByTheProgramStillDrawTheWholeScreenAgain) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    session.stopProgram();
    session.resize(20, 80);
    session.resize(25, 80);
    ASSERT_FALSE(e2e::startScreenShown(session.screen())) << "the terminal kept every row";
    session.continueProgram();
    e2e::waitForStartScreen(session);
    EXPECT_EQ(describeScreen(session.screen()), expectedScreen("start-screen.txt"));
}

} // namespace
