#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalSession;
namespace modifier = e2e::modifier;

constexpr const char *earlierOutput = "$ ls\r\nREADME  notes.txt\r\n$ prompt-designer\r\n";

SessionOptions afterAShellCommand() {
    SessionOptions options;
    options.shownBefore = earlierOutput;
    return options;
}

// Checks that the terminal is back as the program found it: same modes, main screen,
// cursor shown.
void expectTerminalAsFound(TerminalSession &session) {
    EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
    const ScreenSnapshot shown = session.screen();
    EXPECT_FALSE(shown.alternateScreen);
    EXPECT_TRUE(shown.cursorVisible);
}

TEST(ProgramEndTest, XWithNothingChosenEndsAtOnceWithStatusZeroAndTheTerminalAsFound) {
    TerminalSession session(afterAShellCommand());
    const ScreenSnapshot before = session.screen();
    e2e::startAndWaitForStartScreen(session);
    EXPECT_FALSE(e2e::sameModes(session.modesNow(), session.modesBefore()))
        << "the program should run the terminal in raw mode";

    session.typeText("x");
    EXPECT_EQ(session.waitForExit(), 0);
    expectTerminalAsFound(session);
    // The terminal shows what it showed before the program started, cursor included.
    EXPECT_EQ(session.screen(), before);
}

TEST(ProgramEndTest, BreakKeyEndsWithStatus130AndLeavesBreakReadable) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    // Ctrl-Alt-C is the break key. At the main loop it is a key that beeps, and the break
    // still waiting when the beep starts ends the program.
    session.typeText("c", modifier::ctrl | modifier::alt);
    EXPECT_EQ(session.waitForExit(), 130);
    expectTerminalAsFound(session);

    // The final screen's rows stand on the main screen: the menu above the message, the
    // banner ten rows below it, where it was on the program's screen.
    const ScreenSnapshot shown = session.screen();
    int breakRow = 0;
    for (int row = 1; row <= shown.rows; ++row) {
        if (shown.trimmed(row) == "*Break*") {
            breakRow = row;
        }
    }
    ASSERT_GE(breakRow, 3) << e2e::describeScreen(shown);
    ASSERT_LE(breakRow + 10, shown.rows) << e2e::describeScreen(shown);
    EXPECT_EQ(shown.trimmed(breakRow - 2),
              "     K -- Print date                        V -- Change colors");
    EXPECT_EQ(shown.trimmed(breakRow - 1), "");
    EXPECT_EQ(shown.trimmed(breakRow + 10), e2e::titleBanner.substr(0, 79));
}

TEST(ProgramEndTest, CtrlCAloneDoesNotEndTheProgram) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    session.typeText("c", modifier::ctrl);
    ASSERT_TRUE(session.waitForBells(1));
    session.settle();
    EXPECT_TRUE(session.running());
}

struct SignalCase {
    const char *name;
    int number;
    int status;
};

class EndingSignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndingSignalTest, RestoresTheTerminalAndExitsWith128PlusTheSignal) {
    TerminalSession session(afterAShellCommand());
    const ScreenSnapshot before = session.screen();
    e2e::startAndWaitForStartScreen(session);
    session.sendSignal(GetParam().number);
    EXPECT_EQ(session.waitForExit(), GetParam().status);
    expectTerminalAsFound(session);
    EXPECT_EQ(session.screen(), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         ::testing::Values(SignalCase{"Hangup", SIGHUP, 129},
                                           SignalCase{"Interrupt", SIGINT, 130},
                                           SignalCase{"Terminate", SIGTERM, 143}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ProgramEndTest, SignalWhileKeysAreComingStillRestoresTheTerminal) {
    TerminalSession session(afterAShellCommand());
    e2e::startAndWaitForStartScreen(session);
    session.typeText("abcdefghij");
    session.sendSignal(SIGTERM);
    EXPECT_EQ(session.waitForExit(), 143);
    expectTerminalAsFound(session);
}

} // namespace
