#include "console/windows/WindowsConsole.hpp"

#include "console/base/Clock.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <windows.h>

namespace {

using console::KeyQueue;

// Set where the tests run in a console, so that a missing one fails instead of skipping.
constexpr const wchar_t *consoleRequired = L"PROMPT_DESIGNER_CONSOLE_TESTS";
using console::WindowsConsole;

// The console the test runs in, resized by the console's own calls as a user's window would
// be. Without one (the unit tests' run under Wine has none) these are skipped; the Wine sessions
// run them in a terminal.
class WindowsConsoleTest : public testing::Test {
protected:
    void SetUp() override {
        input = GetStdHandle(STD_INPUT_HANDLE);
        output = GetStdHandle(STD_OUTPUT_HANDLE);
        if (!GetConsoleMode(input, &inputModeBefore) ||
            !GetConsoleMode(output, &outputModeBefore)) {
            if (GetEnvironmentVariableW(consoleRequired, nullptr, 0) != 0) {
                FAIL() << "no console";
            }
            GTEST_SKIP() << "needs a console: the Wine sessions run these in a terminal";
        }
        resizeTo(25, 80);
        outputCodePageBefore = GetConsoleOutputCP();
    }

    // The buffer first where it grows, the window first where it shrinks: a buffer is never
    // smaller than its window.
    void resizeTo(SHORT rows, SHORT columns) {
        const SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1),
                                static_cast<SHORT>(rows - 1)};
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(output, &info);
        const COORD larger{std::max(columns, info.dwSize.X), std::max(rows, info.dwSize.Y)};
        SetConsoleScreenBufferSize(output, larger);
        SetConsoleWindowInfo(output, TRUE, &window);
        SetConsoleScreenBufferSize(output, COORD{columns, rows});
    }

    void type(wchar_t character, WORD virtualKey, DWORD controlKeys = 0) {
        INPUT_RECORD event{};
        event.EventType = KEY_EVENT;
        event.Event.KeyEvent.bKeyDown = TRUE;
        event.Event.KeyEvent.wRepeatCount = 1;
        event.Event.KeyEvent.wVirtualKeyCode = virtualKey;
        event.Event.KeyEvent.uChar.UnicodeChar = character;
        event.Event.KeyEvent.dwControlKeyState = controlKeys;
        DWORD written = 0;
        ASSERT_TRUE(WriteConsoleInputW(input, &event, 1, &written));
    }

    console::SystemClock clock;
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE output = INVALID_HANDLE_VALUE;
    DWORD inputModeBefore = 0, outputModeBefore = 0;
    UINT outputCodePageBefore = 0;
};

TEST_F(WindowsConsoleTest, TakesTheProgramsModesAndGivesTheFoundOnesBack) {
    {
        WindowsConsole terminal(clock);
        DWORD mode = 0;
        GetConsoleMode(input, &mode);
        EXPECT_EQ(mode & ENABLE_PROCESSED_INPUT, 0u) << "Ctrl-C must come as a key";
        EXPECT_NE(mode & ENABLE_WINDOW_INPUT, 0u);
        EXPECT_EQ(mode & (ENABLE_MOUSE_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u);
        GetConsoleMode(output, &mode);
        EXPECT_NE(mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING, 0u);
        EXPECT_EQ(GetConsoleOutputCP(), static_cast<UINT>(CP_UTF8));
        terminal.handBack(nullptr);
    }
    DWORD mode = 0;
    GetConsoleMode(input, &mode);
    EXPECT_EQ(mode, inputModeBefore);
    GetConsoleMode(output, &mode);
    EXPECT_EQ(mode, outputModeBefore);
    EXPECT_EQ(GetConsoleOutputCP(), outputCodePageBefore);
}

TEST_F(WindowsConsoleTest, KeyEventsAreThePcKeysAndCtrlCTheBreakKey) {
    WindowsConsole terminal(clock);
    type(L'a', 'A');
    type(0, VK_F1);
    type(3, 'C', LEFT_CTRL_PRESSED);
    KeyQueue queue;
    terminal.takeKeys(queue);
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.pop(), console::ordinaryKey('a'));
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.pop(), console::extendedKey(0x3B));
    EXPECT_TRUE(queue.nextIsBreak());
}

TEST_F(WindowsConsoleTest, AWindowResizedToHoldTheScreenShowsItAgain) {
    resizeTo(24, 80);
    WindowsConsole terminal(clock);
    terminal.show(console::Screen());
    EXPECT_FALSE(terminal.screenShown());
    resizeTo(30, 100);
    KeyQueue queue;
    terminal.takeKeys(queue);
    EXPECT_TRUE(terminal.screenShown());
    resizeTo(25, 79);
    terminal.takeKeys(queue);
    EXPECT_FALSE(terminal.screenShown());
}

} // namespace
