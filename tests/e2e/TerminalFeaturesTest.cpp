/*
 * Runs the built program under different TERM values and checks what depends on them: how it
 * beeps, how it shapes the cursor, and what it leaves behind where there is no alternate screen.
 * Each test owns a session and waits for the program's first screen before typing, so that no key
 * arrives too early. Checks on sound search the raw output bytes, while checks on the cursor and
 * the text read snapshots of the emulated screen.
 */
#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

namespace {

using e2e::CursorShape;
using e2e::Key;
using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalSession;

TEST(TerminalFeaturesTest, OnTheLinuxConsoleEachBeepSetsPitchAndLengthFirst) {
    SessionOptions options;
    options.term = "linux";
    TerminalSession session(options);
    e2e::startAndWaitForStartScreen(session);
    session.typeText("Y");
    // The bell is the last byte of the sequence looked for below, so once it has been counted the
    // pitch and length before it have been read too.
    ASSERT_TRUE(session.waitForBells(1));
    // 800 Hz for four ticks of 1/18.2 s.
    EXPECT_NE(session.output().find("\x1b[10;800]\x1b[11;220]\a"), std::string::npos);

    session.typeText("x");
    EXPECT_EQ(session.waitForExit(), 0);
    // The console's own pitch and length come back at the end.
    const std::string &output = session.output();
    // Searching from the end finds the last reset, which has to follow the last beep's pitch: a
    // reset between two beeps would not do.
    const auto reset = output.rfind("\x1b[10]\x1b[11]");
    ASSERT_NE(reset, std::string::npos);
    EXPECT_GT(reset, output.rfind("\x1b[10;800]"));
}

TEST(TerminalFeaturesTest, ElsewhereTheBellIsPlain) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    session.typeText("Y");
    // Without a bell first, the missing pitch sequence would prove nothing.
    ASSERT_TRUE(session.waitForBells(1));
    EXPECT_EQ(session.output().find("\x1b[10;800]"), std::string::npos);
}

TEST(TerminalFeaturesTest, LineEntryShowsALowBarCursorAndABlockInInsertMode) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    e2e::openTextEntry(session);
    session.settle();
    ScreenSnapshot shown = session.screen();
    EXPECT_EQ(shown.cursorRow, 1);
    // The prompt "Enter text: " takes columns 1 to 12, so typing starts at 13.
    EXPECT_EQ(shown.cursorColumn, 13);
    EXPECT_EQ(shown.cursorShape, CursorShape::underline);

    session.pressKey(Key::insert);
    ASSERT_TRUE(session.waitFor(
        [](const ScreenSnapshot &s) { return s.cursorShape == CursorShape::block; }));
    session.typeText("hi");
    ASSERT_TRUE(session.waitForText(1, 13, "hi"));
    session.pressKey(Key::enter);
    ASSERT_TRUE(session.waitForText(15, 1, "\"hi\"+"));
    // The entry's text can arrive before the bytes that hide the cursor, so the rest of the output
    // is read first.
    session.settle();
    EXPECT_FALSE(session.screen().cursorVisible);
}

struct WindowOnATerminal {
    const char *term;
    int rows;
    int columns;
};

// GoogleTest calls this to show the parameter in its messages, width first as in "linux 80x25".
void PrintTo(const WindowOnATerminal &window, std::ostream *out) {
    *out << window.term << " " << window.columns << "x" << window.rows;
}

class WithoutAlternateScreenTest : public ::testing::TestWithParam<WindowOnATerminal> {};

// The end clears the screen and homes the cursor; with no screen of the program's own to
// leave, the shell goes on from the top of the window.
TEST_P(WithoutAlternateScreenTest, NormalEndLeavesTheCursorHomeOnTheClearedScreen) {
    SessionOptions options;
    options.term = GetParam().term;
    options.rows = GetParam().rows;
    options.columns = GetParam().columns;
    TerminalSession session(options);
    session.startProgram();
    ASSERT_TRUE(session.waitFor([](const ScreenSnapshot &shown) {
        return shown.contains("MARBLEHOLLOWS");
    })) << e2e::describeScreen(session.screen());
    session.settle();
    session.typeText("x");
    EXPECT_EQ(session.waitForExit(), 0);
    const ScreenSnapshot shown = session.screen();
    EXPECT_FALSE(shown.alternateScreen);
    for (int row = 1; row <= options.rows; ++row) {
        EXPECT_EQ(shown.trimmed(row), "") << "row " << row;
    }
    EXPECT_TRUE(shown.cursorVisible);
    EXPECT_EQ(shown.cursorRow, 1);
    EXPECT_EQ(shown.cursorColumn, 1);
}

INSTANTIATE_TEST_SUITE_P(Terminals, WithoutAlternateScreenTest,
                         ::testing::Values(WindowOnATerminal{"linux", 25, 80},
                                           WindowOnATerminal{"vt100", 25, 80},
                                           WindowOnATerminal{"linux", 30, 100}),
                         [](const auto &info) {
                             // The size is part of the name because "linux" occurs twice and test
                             // names must differ: linux_80x25 and linux_100x30.
                             return std::string(info.param.term) + "_" +
                                    std::to_string(info.param.columns) + "x" +
                                    std::to_string(info.param.rows);
                         });

} // namespace
