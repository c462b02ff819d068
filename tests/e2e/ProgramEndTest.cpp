#include "ProgramScreens.hpp"

#include "pty/ProcessProbe.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <thread>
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
// The keypad's application mode as xterm-256color sets and resets it.
constexpr std::string_view keypadOn = "\x1b[?1h\x1b=";
constexpr std::string_view keypadOff = "\x1b[?1l\x1b>";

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

// At the colour chooser's "(Hit any key)" the break writes "*Break*" on the row below it, as
// below the line being typed, and leaves the echo strip as it was.
TEST(ProgramEndTest, BreakAtTheColourAcknowledgementStaysOutOfTheEchoStrip) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    session.typeText("t");
    ASSERT_TRUE(session.waitForText(15, 1, "Print path+"));
    for (const char *key : {"v", "a", "k"}) {
        session.typeText(key);
        session.settle(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(session.waitForText(13, 32, "(Hit any key)"))
        << e2e::describeScreen(session.screen());
    session.typeText("c", modifier::ctrl);
    EXPECT_EQ(session.waitForExit(), 130);
    const ScreenSnapshot shown = session.screen();
    int breakRow = 0;
    for (int row = 1; row <= shown.rows; ++row) {
        if (shown.trimmed(row) == "*Break*") {
            breakRow = row;
        }
    }
    ASSERT_GT(breakRow, 1) << e2e::describeScreen(shown);
    EXPECT_TRUE(shown.trimmed(breakRow - 1).ends_with("(Hit any key)"))
        << e2e::describeScreen(shown);
    EXPECT_EQ(shown.trimmed(breakRow + 1), "Print path+Change colors+")
        << e2e::describeScreen(shown);
}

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
    const std::string &output = session.output();
    const std::size_t lastKeypadOn = output.rfind(keypadOn);
    ASSERT_NE(lastKeypadOn, std::string::npos);
    EXPECT_NE(output.find(keypadOff, lastKeypadOn), std::string::npos)
        << "the keypad is left in its application mode";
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

// Signals from outside that end a program by default, and that few programs think of.
INSTANTIATE_TEST_SUITE_P(RarerSignals, EndingSignalTest,
                         ::testing::Values(SignalCase{"StackFault", SIGSTKFLT},
                                           SignalCase{"InputOutputPossible", SIGIO},
                                           SignalCase{"PowerFailure", SIGPWR},
                                           SignalCase{"FirstRealTime", SIGRTMIN},
                                           SignalCase{"RealTimePlus5", SIGRTMIN + 5},
                                           SignalCase{"LastRealTime", SIGRTMAX},
                                           // Kept by the C library for its threads.
                                           SignalCase{"LibrarysFirstRealTime", __SIGRTMIN},
                                           SignalCase{"LibrarysSecondRealTime", __SIGRTMIN + 1}),
                         [](const auto &info) { return std::string(info.param.name); });

// Two ending signals that wait while the program is stopped: the first decides the status.
TEST(EndingSignalTest, OfTwoWhileStoppedTheFirstDecides) {
    TerminalSession session(afterAShellCommand());
    const ScreenSnapshot before = session.screen();
    startTypingALine(session);
    session.stopProgram();
    session.sendSignal(SIGHUP);
    session.sendSignal(SIGTERM);
    session.continueProgram();
    EXPECT_EQ(session.waitForExit(), 128 + SIGHUP);
    expectTerminalAsBefore(session, before);
}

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

INSTANTIATE_TEST_SUITE_P(
    Signals, CrashTest,
    ::testing::Values(SignalCase{"SegmentationFault", SIGSEGV}, SignalCase{"BusError", SIGBUS},
                      SignalCase{"ArithmeticError", SIGFPE},
                      SignalCase{"IllegalInstruction", SIGILL}, SignalCase{"Abort", SIGABRT},
                      SignalCase{"Trap", SIGTRAP}, SignalCase{"BadSystemCall", SIGSYS}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProgramEndTest, SignalWhileKeysAreComingStillRestoresTheTerminal) {
    TerminalSession session(afterAShellCommand());
    e2e::startAndWaitForStartScreen(session);
    session.typeText("abcdefghij");
    session.sendSignal(SIGTERM);
    EXPECT_EQ(session.waitForExit(), 143);
    expectTerminalAsFound(session);
}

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
                         [](const auto &info) { return std::string(info.param.name); });

// A terminal that takes no more output (a frozen emulator, a stalled link): nobody reads the
// pseudo-terminal while every resize has the program draw its whole screen again, until the
// terminal's buffer is full and the program's output waits. An ending signal still ends it
// at once, with its status, and the terminal is put back as found.
class StalledTerminalTest : public ::testing::TestWithParam<SignalCase> {};

void stallTheTerminal(TerminalSession &session) {
    using namespace std::chrono_literals;
    constexpr int redraws = 400; // far more than the terminal's buffer holds
    for (int i = 0; i < redraws; ++i) {
        session.resize(i % 2 == 0 ? 26 : 25, 80);
        std::this_thread::sleep_for(2ms);
    }
}

// Waits, without reading the terminal, until the program has ended or the time is up;
// whether it ended. The state it was last seen in (T for stopped) goes into `lastState`.
bool endsWithoutReading(TerminalSession &session, std::optional<char> &lastState) {
    using namespace std::chrono_literals;
    const auto giveUpAt = std::chrono::steady_clock::now() + 5s;
    while (session.running() && std::chrono::steady_clock::now() < giveUpAt) {
        lastState = pty::processState(session.pid());
        std::this_thread::sleep_for(10ms);
    }
    return !session.running();
}

TEST_P(StalledTerminalTest, EndingSignalEndsTheProgramWithItsStatusAndPutsTheTerminalBack) {
    using namespace std::chrono_literals;
    TerminalSession session(afterAShellCommand());
    const ScreenSnapshot before = session.screen();
    startTypingALine(session);
    stallTheTerminal(session);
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
                         [](const auto &info) { return std::string(info.param.name); });

// A stop asked for and an ending signal while the output waits, in either order: the program
// ends with the ending's status and does not stop first, which would hold the end up until
// someone lets it go on. Its process group is kept as a shell keeps a job, where a stop really
// stops it. (Asked for first, the stop waits while the output does, and is still waiting when
// the ending comes.)
struct StopAndEnding {
    const char *name;
    std::array<int, 2> signals;
};

void PrintTo(const StopAndEnding &order, std::ostream *out) {
    *out << order.name;
}

class StopWhileEndingTest : public ::testing::TestWithParam<StopAndEnding> {};

TEST_P(StopWhileEndingTest, NeverHoldsUpTheEnd) {
    SessionOptions options = afterAShellCommand();
    options.groupKept = true;
    TerminalSession session(options);
    startTypingALine(session);
    stallTheTerminal(session);
    ASSERT_TRUE(session.running());

    for (const int number : GetParam().signals) {
        session.sendSignal(number);
    }
    std::optional<char> lastState;
    ASSERT_TRUE(endsWithoutReading(session, lastState))
        << "the program did not end; last seen in state " << lastState.value_or('?');
    EXPECT_EQ(session.waitForExit(), 128 + SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(Orders, StopWhileEndingTest,
                         ::testing::Values(StopAndEnding{"StopFirst", {SIGTSTP, SIGTERM}},
                                           StopAndEnding{"EndingFirst", {SIGTERM, SIGTSTP}}),
                         [](const auto &info) { return std::string(info.param.name); });

// Where a shell keeps the program's process group, a request to stop does stop it, with the
// terminal handed back as found; once it goes on, it has the terminal again and the screen
// whole.
TEST(StopSignalTest, InAKeptProcessGroupStopsUntilLetGoOn) {
    using namespace std::chrono_literals;
    SessionOptions options;
    options.groupKept = true;
    TerminalSession session(options);
    startTypingALine(session);
    const ScreenSnapshot shownBefore = session.screen();

    session.sendSignal(SIGTSTP);
    ASSERT_TRUE(session.waitUntil([&] { return pty::processState(session.pid()) == 'T'; }))
        << "the program did not stop; state " << pty::processState(session.pid()).value_or('?');
    session.settle();
    EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
    EXPECT_FALSE(session.screen().alternateScreen);

    session.sendSignal(SIGCONT);
    ASSERT_TRUE(session.waitFor([&](const ScreenSnapshot &shown) { return shown == shownBefore; }))
        << "the screen was not drawn anew";
    EXPECT_FALSE(e2e::sameModes(session.modesNow(), session.modesBefore()));
    session.typeText("c");
    EXPECT_TRUE(session.waitForText(1, 1, "Enter text: abc"));
}

// A terminal that takes output in dribbles and then stalls for good, while the program redraws
// for a resize that came with an ending signal: each wait on the terminal has a deadline,
// however often it took a little, and the program still ends. The resize and the signal come
// while the program is stopped, so that it takes them together; it is stopped again while the
// redraw waits, so that the terminal takes its dribble only once the deadline has passed.
TEST(StalledTerminalTest, ATerminalThatTakesOutputInDribblesThenStallsStillLetsTheProgramEnd) {
    using namespace std::chrono_literals;
    TerminalSession session(afterAShellCommand());
    startTypingALine(session);
    session.stopProgram();
    session.fillTerminalOutput();
    session.resize(26, 80);
    session.sendSignal(SIGTERM);
    session.continueProgram();
    std::this_thread::sleep_for(50ms);
    session.stopProgram();
    std::this_thread::sleep_for(300ms);
    session.takeOutputUntilItFlows();
    session.continueProgram();

    std::optional<char> lastState;
    ASSERT_TRUE(endsWithoutReading(session, lastState))
        << "the program did not end; last seen in state " << lastState.value_or('?');
    EXPECT_EQ(session.waitForExit(), 128 + SIGTERM);
    EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
}

} // namespace
