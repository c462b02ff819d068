#include "ProgramScreens.hpp"
#include "Terminfo.hpp"
#include "pty/TerminalScreen.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalSession;
namespace modifier = e2e::modifier;

constexpr const char *earlierOutput = "$ ls\r\nREADME  notes.txt\r\n$ prompt-designer\r\n";
const std::vector<std::string> earlierLines{"$ ls", "README  notes.txt", "$ prompt-designer"};

std::string capability(const std::string &term, const std::string &name) {
    return e2e::terminfoString(term, name).value_or("");
}

// The first bytes of the program taking the terminal: its alternate screen, or without one the
// scroll region over the whole 25-row window.
std::string takingAgain(const std::string &term) {
    const std::string enterScreen = capability(term, "smcup");
    return enterScreen.empty() ? "\x1b[1;25r" : enterScreen;
}

// libvterm keeps the cursor's visibility with its saved cursor, which entering and leaving the
// alternate screen save and restore; xterm keeps no visibility there. The alternate screen is
// replayed without the saved cursor, so that only what the program writes shows or hides it.
std::string withoutCursorSaving(std::string_view output) {
    std::string replayed(output);
    for (const auto &[saving, plain] :
         {std::pair{"\x1b[?1049h", "\x1b[?1047h"}, std::pair{"\x1b[?1049l", "\x1b[?1047l"}}) {
        for (std::size_t at = replayed.find(saving); at != std::string::npos;
             at = replayed.find(saving, at)) {
            replayed.replace(at, std::string_view(saving).size(), plain);
        }
    }
    return replayed;
}

// A way of handing the terminal back from the start screen, where the cursor is hidden, and
// the part of the program's output up to the moment it has been handed back.
struct HandBack {
    const char *name;
    std::function<void(TerminalSession &)> act;
    std::optional<int> status; // nothing: the program goes on
};

const HandBack normalEnd{"NormalEnd", [](TerminalSession &s) { s.typeText("x"); }, 0};
const HandBack terminated{"Terminate", [](TerminalSession &s) { s.sendSignal(SIGTERM); }, 143};
const HandBack broken{
    "Break", [](TerminalSession &s) { s.typeText("c", modifier::ctrl | modifier::alt); }, 130};
// The program is alone in its process group here, so the stop itself is skipped and the
// program takes the terminal again at once: what counts is the output before that.
const HandBack stopRequest{"StopRequest", [](TerminalSession &s) { s.sendSignal(SIGTSTP); },
                           std::nullopt};

struct HandBackCase {
    HandBack handBack;
    const char *term;
};

void PrintTo(const HandBackCase &c, std::ostream *out) {
    *out << c.handBack.name << " on " << c.term;
}

std::vector<HandBackCase> handBackCases() {
    std::vector<HandBackCase> cases;
    for (const char *term : {"xterm-256color", "tmux-256color", "screen-256color"}) {
        for (const HandBack &handBack : {normalEnd, terminated, broken, stopRequest}) {
            cases.push_back({handBack, term});
        }
    }
    for (const HandBack &handBack : {normalEnd, terminated, broken, stopRequest}) {
        cases.push_back({handBack, "linux"});
    }
    return cases;
}

class TerminalHandedBackTest : public ::testing::TestWithParam<HandBackCase> {};

// The shell gets the terminal back with the cursor showing and the keypad and the cursor
// keys sending what they send at a shell prompt, also when the program's screen hid the cursor.
TEST_P(TerminalHandedBackTest, CursorShowsAndTheKeypadTypesDigitsAgain) {
    const auto &[handBack, term] = GetParam();
    SessionOptions options;
    options.term = term;
    options.shownBefore = earlierOutput;
    TerminalSession session(options);
    e2e::startAndWaitForStartScreen(session);
    ASSERT_FALSE(session.screen().cursorVisible) << "the start screen shows no cursor";
    const std::size_t outputBefore = session.output().size();

    handBack.act(session);
    std::size_t handedBack;
    if (handBack.status) {
        ASSERT_EQ(session.waitForExit(), *handBack.status);
        handedBack = session.output().size();
    } else {
        const std::string takenAgain = takingAgain(term);
        ASSERT_TRUE(session.waitUntil([&] {
            return session.output().find(takenAgain, outputBefore) != std::string::npos;
        })) << "the terminal was not taken again";
        handedBack = session.output().find(takenAgain, outputBefore);
    }

    // What the terminal does after the hand-back, in a terminal of the test's own.
    pty::TerminalScreen replayed(options.rows, options.columns);
    replayed.feed(earlierOutput);
    replayed.feed(withoutCursorSaving(std::string_view(session.output()).substr(0, handedBack)));
    EXPECT_TRUE(replayed.snapshot().cursorVisible);
    replayed.takeReplies();
    EXPECT_EQ(replayed.keyBytes(pty::Key::keypadOne), "1");
    EXPECT_EQ(replayed.keyBytes(pty::Key::up), "\x1b[A");
}

INSTANTIATE_TEST_SUITE_P(HandBacks, TerminalHandedBackTest, ::testing::ValuesIn(handBackCases()),
                         [](const auto &info) {
                             std::string name =
                                 std::string(info.param.handBack.name) + "_" + info.param.term;
                             for (char &c : name) {
                                 if (c == '-') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

class HistoryKeptTest : public ::testing::TestWithParam<const char *> {};

// The program's last screen, left for the shell after a break, pushes what the window showed
// before into the terminal's history instead of writing over it.
TEST_P(HistoryKeptTest, LinesPrintedBeforeTheStartAreInTheHistoryAfterABreak) {
    SessionOptions options;
    options.term = GetParam();
    options.shownBefore = earlierOutput;
    TerminalSession session(options);
    e2e::startAndWaitForStartScreen(session);
    session.typeText("wab");
    ASSERT_TRUE(session.waitForText(1, 1, "Enter text: ab"));
    session.typeText("c", modifier::ctrl | modifier::alt);
    ASSERT_EQ(session.waitForExit(), 130);

    pty::TerminalScreen replayed(options.rows, options.columns);
    replayed.feed(earlierOutput);
    replayed.feed(session.output());
    const std::vector<std::string> &history = replayed.history();
    ASSERT_GE(history.size(), earlierLines.size());
    EXPECT_EQ(std::vector<std::string>(history.begin(), history.begin() + 3), earlierLines);
}

INSTANTIATE_TEST_SUITE_P(AlternateScreens, HistoryKeptTest,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen-256color"),
                         [](const auto &info) {
                             std::string name = info.param;
                             for (char &c : name) {
                                 if (c == '-') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
