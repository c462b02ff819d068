#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

namespace {

using e2e::describeScreen;
using e2e::Key;
using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::SnapshotCell;
using e2e::TerminalSession;
namespace modifier = e2e::modifier;

constexpr int terminalsOwnShape = 0;

// What the user sees of a cell: its glyph and background, and for a glyph that is not blank
// its foreground and attributes too (a blank's foreground shows nothing).
bool looksTheSame(const SnapshotCell &a, const SnapshotCell &b) {
    if (a.glyph != b.glyph || a.background != b.background || a.reverse != b.reverse) {
        return false;
    }
    return a.glyph == U' ' ||
           (a.foreground == b.foreground && a.bold == b.bold && a.blink == b.blink);
}

struct Window {
    const char *name;
    int rows;
    int columns;
};

void PrintTo(const Window &window, std::ostream *out) {
    *out << window.name;
}

// An ending that keeps the program's last screen: how to reach the moment before it, the
// key that ends the program, and what the last screen is then, row by row, as a row of the
// screen before that key (nothing for a row that the ending writes itself).
struct KeptEnding {
    const char *name;
    std::function<void(TerminalSession &, int top, int left)> reach;
    std::function<void(TerminalSession &)> end;
    int status;
    std::function<std::optional<int>(int row)> rowBefore;
    std::function<void(const ScreenSnapshot &after, int top, int left)> checkWrittenRows;
    int cursorRow; // where the program leaves the cursor, in the window's first column
    // The row on which a line for the shell follows the screen, from the window's first
    // column (0: none); the rest of the window is as before.
    int shellLineRow = 0;
};

void PrintTo(const KeptEnding &ending, std::ostream *out) {
    *out << ending.name;
}

void waitForText(TerminalSession &session, int row, int column, const std::string &text) {
    if (!session.waitForText(row, column, text)) {
        throw std::runtime_error("no \"" + text + "\":\n" + describeScreen(session.screen()));
    }
}

const std::vector<KeptEnding> keptEndings{
    // "*Break*" goes on the row below the line; the cursor to the row below that.
    {"BreakWhileTypingALine",
     [](TerminalSession &session, int top, int left) {
         session.typeText("wab");
         waitForText(session, top, left, "Enter text: ab");
     },
     [](TerminalSession &session) { session.typeText("c", modifier::ctrl | modifier::alt); }, 130,
     [](int row) { return row == 2 ? std::nullopt : std::optional<int>(row); },
     [](const ScreenSnapshot &after, int top, int left) {
         EXPECT_EQ(after.text(top + 1, left, 7), "*Break*");
     },
     3},
    // The report's three line steps from row 25 scroll rows 1 to 24 up by three; the name
    // typed on row 25, with its code page glyph, stays. The design that was not saved is
    // left on row 24, where the program left the cursor, and the cursor goes on to row 25.
    {"ReportOfAnUnusableName",
     [](TerminalSession &session, int top, int left) {
         session.typeText("tx");
         waitForText(session, top + 23, left, "any other key");
         session.typeText("p");
         waitForText(session, top + 24, left, "Enter file name -> ");
         session.typeText("CAFÉ.BAT");
         waitForText(session, top + 24, left, "Enter file name -> CAFÉ.BAT");
     },
     [](TerminalSession &session) { session.pressKey(Key::enter); }, 1,
     [](int row) -> std::optional<int> {
         if (row <= 21) {
             return row + 3;
         }
         if (row == 25) {
             return 25;
         }
         return std::nullopt;
     },
     [](const ScreenSnapshot &after, int top, int left) {
         EXPECT_TRUE(std::regex_match(
             after.text(top + 21, left, 80),
             std::regex("Bad file number at address [0-9A-F]{4}:[0-9A-F]{4} {44}")))
             << describeScreen(after, top, left);
         EXPECT_EQ(after.text(top + 22, left, 80), std::string(80, ' '));
         const std::string notice = "prompt-designer: not saved: PROMPT $p";
         EXPECT_EQ(after.text(top + 23, 1, after.columns),
                   notice + std::string(after.columns - notice.size(), ' '));
     },
     25, 24},
};

const std::vector<const char *> terms{"xterm-256color", "xterm", "tmux-256color", "screen-256color",
                                      "linux"};

const std::vector<Window> windows{{"Exact", 25, 80}, {"Larger", 29, 86}};

class ScreenLeftBehindTest
    : public ::testing::TestWithParam<std::tuple<KeptEnding, const char *, Window>> {};

// The shell carries on from the program's last screen as it was: every row in its place and
// colours, the surround of a larger window too, the cursor on the row where the program left it
// but in the window's first column, in the terminal's own shape; the terminal is on its main
// screen, in its own modes.
TEST_P(ScreenLeftBehindTest, EveryRowStaysInItsPlaceAndColoursWithTheCursorAfterTheLast) {
    const auto &[ending, term, window] = GetParam();
    SessionOptions options;
    options.term = term;
    options.rows = window.rows;
    options.columns = window.columns;
    options.shownBefore = "$ prompt-designer\r\n";
    TerminalSession session(options);
    const int top = (window.rows - 25) / 2 + 1;
    const int left = (window.columns - 80) / 2 + 1;
    session.startProgram();
    ASSERT_TRUE(session.waitFor([&](const ScreenSnapshot &shown) {
        return e2e::startScreenShown(shown, top, left);
    })) << describeScreen(session.screen());
    ending.reach(session, top, left);
    session.settle();
    const ScreenSnapshot before = session.screen();

    ending.end(session);
    ASSERT_EQ(session.waitForExit(), ending.status);
    const ScreenSnapshot after = session.screen();
    EXPECT_FALSE(after.alternateScreen);
    EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
    EXPECT_EQ(e2e::lastCursorShapeSet(session.output()).value_or(terminalsOwnShape),
              terminalsOwnShape);
    EXPECT_TRUE(after.cursorVisible);
    EXPECT_EQ(after.cursorRow, top + ending.cursorRow - 1);
    EXPECT_EQ(after.cursorColumn, 1);

    ending.checkWrittenRows(after, top, left);
    for (int line = 1; line <= window.rows; ++line) {
        const int row = line - top + 1;
        const bool inScreen = row >= 1 && row <= 25;
        const std::optional<int> from = inScreen ? ending.rowBefore(row) : line;
        for (int column = 1; column <= window.columns; ++column) {
            const bool surround = column < left || column >= left + 80 || !inScreen;
            if (row == ending.shellLineRow || (!from && !surround)) {
                continue;
            }
            const int beforeLine = surround ? line : top + *from - 1;
            ASSERT_TRUE(looksTheSame(after.cell(line, column), before.cell(beforeLine, column)))
                << "line " << line << ", column " << column << "\nafter:\n"
                << describeScreen(after, top, left) << "\nbefore:\n"
                << describeScreen(before, top, left);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, ScreenLeftBehindTest,
                         ::testing::Combine(::testing::ValuesIn(keptEndings),
                                            ::testing::ValuesIn(terms),
                                            ::testing::ValuesIn(windows)),
                         [](const auto &info) {
                             std::string term = std::get<1>(info.param);
                             for (char &c : term) {
                                 if (c == '-') {
                                     c = '_';
                                 }
                             }
                             return std::string(std::get<0>(info.param).name) + "_" + term + "_" +
                                    std::get<2>(info.param).name;
                         });

} // namespace
