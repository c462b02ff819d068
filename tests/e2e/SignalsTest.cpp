#include "ProgramScreens.hpp"

#include "pty/ProcessProbe.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalSession;

constexpr const char *earlierOutput = "$ ls\r\nREADME  notes.txt\r\n$ prompt-designer\r\n";
// The keypad's application mode as xterm-256color sets and resets it.
constexpr std::string_view keypadOn = "\x1b[?1h\x1b=";
constexpr std::string_view keypadOff = "\x1b[?1l\x1b>";

SessionOptions afterAShellCommand() {
    SessionOptions options;
    options.shownBefore = earlierOutput;
    return options;
}

// Types a line of text, where the cursor shows in a shape of the program's own.
void startTypingALine(TerminalSession &session) {
    e2e::startAndWaitForStartScreen(session);
    session.typeText("wab");
    ASSERT_TRUE(session.waitForText(1, 1, "Enter text: ab"));
    session.settle();
}

// The terminal as the program found it: its modes, the main screen with what it showed, the
// cursor visible, the keypad in its numeric mode.
void expectTerminalAsBefore(TerminalSession &session, const ScreenSnapshot &before) {
    EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
    const ScreenSnapshot shown = session.screen();
    EXPECT_FALSE(shown.alternateScreen);
    EXPECT_TRUE(shown.cursorVisible);
    EXPECT_EQ(shown, before);
    const std::string &output = session.output();
    const std::size_t lastKeypadOn = output.rfind(keypadOn);
    ASSERT_NE(lastKeypadOn, std::string::npos);
    EXPECT_NE(output.find(keypadOff, lastKeypadOn), std::string::npos)
        << "the keypad is left in its application mode";
}

struct SignalCase {
    std::string name;
    int number;
};

void PrintTo(const SignalCase &signal, std::ostream *out) {
    *out << signal.name;
}

std::string nameOf(const ::testing::TestParamInfo<SignalCase> &info) {
    return info.param.name;
}

// Signals from outside that end a program by default, and that few programs think of.
const std::vector<SignalCase> rarerEndingSignals{
    {"StackFault", SIGSTKFLT},   {"InputOutputPossible", SIGIO},  {"PowerFailure", SIGPWR},
    {"FirstRealTime", SIGRTMIN}, {"RealTimePlus5", SIGRTMIN + 5}, {"LastRealTime", SIGRTMAX},
};

class RarerEndingSignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(RarerEndingSignalTest, RestoresTheTerminalAndExitsWith128PlusTheSignal) {
    TerminalSession session(afterAShellCommand());
    const ScreenSnapshot before = session.screen();
    startTypingALine(session);
    session.sendSignal(GetParam().number);
    EXPECT_EQ(session.waitForExit(), 128 + GetParam().number);
    expectTerminalAsBefore(session, before);
}

INSTANTIATE_TEST_SUITE_P(Signals, RarerEndingSignalTest, ::testing::ValuesIn(rarerEndingSignals),
                         nameOf);

class FaultSignalTest : public ::testing::TestWithParam<SignalCase> {};

// As a crash: the terminal is put back from the signal's handler and the program dies by it
// (no core file is left here).
TEST_P(FaultSignalTest, RestoresTheTerminalAndDiesByTheSignal) {
    const rlimit noCore{0, 0};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &noCore), 0);
    TerminalSession session(afterAShellCommand());
    const ScreenSnapshot before = session.screen();
    startTypingALine(session);
    session.sendSignal(GetParam().number);
    EXPECT_EQ(session.waitForExit(), -GetParam().number);
    expectTerminalAsBefore(session, before);
}

INSTANTIATE_TEST_SUITE_P(Signals, FaultSignalTest,
                         ::testing::Values(SignalCase{"Trap", SIGTRAP},
                                           SignalCase{"BadSystemCall", SIGSYS}),
                         nameOf);

class StopSignalTest : public ::testing::TestWithParam<SignalCase> {};

// SIGTTIN and SIGTTOU sent with kill stop a program as SIGTSTP does: each is a request to
// stop, which hands the terminal back as found before the program stops and takes it again
// with the whole screen drawn anew when it goes on. (Here the program is alone in its process
// group, which no shell controls, so the stop itself is skipped.)
TEST_P(StopSignalTest, HandsTheTerminalBackAndTakesItAgainWithTheScreenWhole) {
    TerminalSession session;
    startTypingALine(session);
    const ScreenSnapshot shownBefore = session.screen();
    const std::size_t outputBefore = session.output().size();

    session.sendSignal(GetParam().number);
    session.settle();
    const std::string answer = session.output().substr(outputBefore);
    const std::size_t leftScreen = answer.find("\x1b[?1049l");
    ASSERT_NE(leftScreen, std::string::npos) << "the terminal was not handed back";
    EXPECT_NE(answer.find(keypadOff), std::string::npos);
    const std::size_t backOnScreen = answer.find("\x1b[?1049h", leftScreen);
    ASSERT_NE(backOnScreen, std::string::npos) << "the terminal was not taken again";
    EXPECT_NE(answer.find("Enter text: ab", backOnScreen), std::string::npos)
        << "the screen was not drawn anew";
    EXPECT_EQ(session.screen(), shownBefore);
    EXPECT_FALSE(e2e::sameModes(session.modesNow(), session.modesBefore()));
    EXPECT_TRUE(session.running());

    session.typeText("c");
    EXPECT_TRUE(session.waitForText(1, 1, "Enter text: abc"));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(SignalCase{"TerminalInput", SIGTTIN},
                                           SignalCase{"TerminalOutput", SIGTTOU}),
                         nameOf);

// A terminal that takes no more output (a frozen emulator, a stalled link): nobody reads the
// pseudo-terminal while every resize has the program draw its whole screen again, until the
// terminal's buffer is full and the program's output waits. An ending signal still ends it
// at once, with its status, and the terminal is put back as found.
class StalledTerminalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(StalledTerminalTest, EndingSignalEndsTheProgramWithItsStatusAndPutsTheTerminalBack) {
    using namespace std::chrono_literals;
    TerminalSession session(afterAShellCommand());
    const ScreenSnapshot before = session.screen();
    startTypingALine(session);
    constexpr int redraws = 400; // far more than the terminal's buffer holds
    for (int i = 0; i < redraws; ++i) {
        session.resize(i % 2 == 0 ? 26 : 25, 80);
        std::this_thread::sleep_for(2ms);
    }
    const std::optional<std::uint64_t> ticksStalled = pty::cpuTicks(session.pid());
    std::this_thread::sleep_for(500ms);
    const std::optional<std::uint64_t> ticksLater = pty::cpuTicks(session.pid());
    ASSERT_TRUE(ticksStalled && ticksLater);
    // A tenth of a second at most in half a second: the output is waited for, not polled.
    EXPECT_LT(*ticksLater - *ticksStalled, static_cast<std::uint64_t>(pty::ticksPerSecond() / 10));
    ASSERT_TRUE(session.running());

    session.sendSignal(GetParam().number);
    // Without reading the terminal: reading it would let the output go on.
    const auto giveUpAt = std::chrono::steady_clock::now() + 5s;
    while (session.running() && std::chrono::steady_clock::now() < giveUpAt) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_FALSE(session.running()) << "the signal was not acted on while the output waited";
    EXPECT_EQ(session.waitForExit(), 128 + GetParam().number);
    // What the terminal had not taken was dropped to make room for what puts it back.
    expectTerminalAsBefore(session, before);
}

INSTANTIATE_TEST_SUITE_P(Signals, StalledTerminalTest,
                         ::testing::Values(SignalCase{"Terminate", SIGTERM},
                                           SignalCase{"Hangup", SIGHUP},
                                           SignalCase{"Interrupt", SIGINT}),
                         nameOf);

} // namespace
