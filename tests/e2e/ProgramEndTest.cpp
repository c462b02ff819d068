#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalSession;
namespace modifier = e2e::modifier;

// Cursor shapes as the program sets them: 0 is the terminal's own.
constexpr int terminalsOwnShape = 0;
constexpr int underlineShape = 3;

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

// How to reach a screen that waits for a key: the keys typed on the way, then the text that
// shows the screen is there.
struct WaitingScreen {
    const char *name;
    std::vector<std::string> keys;
    int row;
    int column;
    const char *shown;
};

void PrintTo(const WaitingScreen &screen, std::ostream *out) {
    *out << screen.name;
}

const std::vector<WaitingScreen> waitingScreens{
    {"Menu", {}, 25, 1, " KTV"},
    {"ColourChooser", {"v"}, 10, 49, "R -- White  background"},
    {"ColourAcknowledgement", {"v", "a", "k"}, 13, 32, "(Hit any key)"},
    {"TextEntry", {"w"}, 1, 1, "Enter text: "},
    {"SaveQuestion", {"t", "x"}, 24, 1, "any other key to add this"},
    {"FileName", {"t", "x", "p"}, 25, 1, "Enter file name -> "},
};

class CtrlCTest : public ::testing::TestWithParam<WaitingScreen> {};

// Ctrl-C is the break key: wherever the program waits for a key it ends the program with
// "*Break*" and status 130, the screen kept.
TEST_P(CtrlCTest, EndsTheProgramWithBreak) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    for (const std::string &key : GetParam().keys) {
        session.typeText(key);
        session.settle(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(session.waitForText(GetParam().row, GetParam().column, GetParam().shown))
        << e2e::describeScreen(session.screen());
    session.typeText("c", modifier::ctrl);
    EXPECT_EQ(session.waitForExit(), 130);
    EXPECT_TRUE(session.screen().contains("*Break*")) << e2e::describeScreen(session.screen());
}

INSTANTIATE_TEST_SUITE_P(Screens, CtrlCTest, ::testing::ValuesIn(waitingScreens),
                         [](const auto &info) { return std::string(info.param.name); });

// On the closing screen the file is saved: the break key is any key there, and the program
// ends as it does for any key.
TEST(ProgramEndTest, CtrlCOnTheClosingScreenEndsNormally) {
    TerminalSession session(afterAShellCommand());
    e2e::startAndWaitForStartScreen(session);
    session.typeText("txp");
    ASSERT_TRUE(session.waitForText(25, 1, "Enter file name -> "));
    session.typeText("T.BAT\r");
    ASSERT_TRUE(session.waitForText(12, 32, "Your filename was"))
        << e2e::describeScreen(session.screen());
    session.typeText("c", modifier::ctrl);
    EXPECT_EQ(session.waitForExit(), 0);
    expectTerminalAsFound(session);
    const ScreenSnapshot shown = session.screen();
    EXPECT_FALSE(shown.contains("*Break*")) << e2e::describeScreen(shown);
    EXPECT_FALSE(shown.contains("Your filename was")) << e2e::describeScreen(shown);
    EXPECT_TRUE(shown.contains("$ prompt-designer")) << e2e::describeScreen(shown);
}

struct SignalCase {
    const char *name;
    int number;
};

void PrintTo(const SignalCase &signal, std::ostream *out) {
    *out << signal.name;
}

// Types a line of text, where the cursor shows in a shape of the program's own.
void startTypingALine(TerminalSession &session) {
    e2e::startAndWaitForStartScreen(session);
    session.typeText("wab");
    ASSERT_TRUE(session.waitForText(1, 1, "Enter text: ab"));
    session.settle();
    ASSERT_EQ(e2e::lastCursorShapeSet(session.output()), underlineShape);
}

// Checks that the terminal shows what it showed before the program started, in the modes it
// had, with the cursor back in the terminal's own shape.
void expectTerminalAsBefore(TerminalSession &session, const ScreenSnapshot &before) {
    expectTerminalAsFound(session);
    EXPECT_EQ(session.screen(), before);
    EXPECT_EQ(e2e::lastCursorShapeSet(session.output()), terminalsOwnShape);
}

class EndingSignalTest : public ::testing::TestWithParam<SignalCase> {};

// Every signal whose default action ends the program.
TEST_P(EndingSignalTest, RestoresTheTerminalAndExitsWith128PlusTheSignal) {
    TerminalSession session(afterAShellCommand());
    const ScreenSnapshot before = session.screen();
    startTypingALine(session);
    session.sendSignal(GetParam().number);
    EXPECT_EQ(session.waitForExit(), 128 + GetParam().number);
    expectTerminalAsBefore(session, before);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndingSignalTest,
    ::testing::Values(SignalCase{"Hangup", SIGHUP}, SignalCase{"Interrupt", SIGINT},
                      SignalCase{"Quit", SIGQUIT}, SignalCase{"User1", SIGUSR1},
                      SignalCase{"User2", SIGUSR2}, SignalCase{"BrokenPipe", SIGPIPE},
                      SignalCase{"Alarm", SIGALRM}, SignalCase{"Terminate", SIGTERM},
                      SignalCase{"ProcessorTimeLimit", SIGXCPU},
                      SignalCase{"VirtualAlarm", SIGVTALRM}, SignalCase{"ProfilingTimer", SIGPROF}),
    [](const auto &info) { return std::string(info.param.name); });

class CrashTest : public ::testing::TestWithParam<SignalCase> {};

// A crash puts the terminal back from its signal handler and the program still dies by the
// signal (no core file is left here).
TEST_P(CrashTest, RestoresTheTerminalAndDiesByTheSignal) {
    const rlimit noCore{0, 0};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &noCore), 0);
    TerminalSession session(afterAShellCommand());
    const ScreenSnapshot before = session.screen();
    startTypingALine(session);
    session.sendSignal(GetParam().number);
    EXPECT_EQ(session.waitForExit(), -GetParam().number);
    expectTerminalAsBefore(session, before);
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashTest,
                         ::testing::Values(SignalCase{"SegmentationFault", SIGSEGV},
                                           SignalCase{"BusError", SIGBUS},
                                           SignalCase{"ArithmeticError", SIGFPE},
                                           SignalCase{"IllegalInstruction", SIGILL},
                                           SignalCase{"Abort", SIGABRT}),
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
