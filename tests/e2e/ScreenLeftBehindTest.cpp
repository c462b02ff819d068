#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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
    // The screen's last row that shows anything once the program has ended.
    int lastShownRow;
    // The line for the shell, right below the screen (empty: none).
    std::string shellLine;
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
         EXPECT_EQ(after.text(top + 1, left, 7), "*Break*") << describeScreen(after, top, left);
     },
     25, ""},
    // The report's three line steps from row 25 scroll rows 1 to 24 up by three; the name
    // typed on row 25, with its code page glyph, stays. The design that was not saved is
    // said below the screen.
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
     },
     25, "prompt-designer: not saved: PROMPT $p"},
};

const std::vector<const char *> terms{"xterm-256color", "xterm", "tmux-256color", "screen-256color",
                                      "linux"};

const std::vector<Window> windows{{"Exact", 25, 80}, {"Larger", 29, 86}};

class ScreenLeftBehindTest
    : public ::testing::TestWithParam<std::tuple<KeptEnding, const char *, Window>> {};

bool isBlack(const pty::TerminalColour &colour) {
    using Kind = pty::TerminalColour::Kind;
    return colour.kind == Kind::standard || (colour.kind == Kind::indexed && colour.index == 0) ||
           (colour.kind == Kind::rgb && colour.red == 0 && colour.green == 0 && colour.blue == 0);
}

bool blankInDefaultColours(const SnapshotCell &cell) {
    return cell.glyph == U' ' && cell.background.kind == pty::TerminalColour::Kind::standard;
}

// The shell carries on below the program's last screen as it was: every row in its place and
// colours, the surround of a larger window too, but scrolled up as far as the lines below it
// need; the line for the shell, if any, and the cursor on the lines right below the screen,
// cleared in the terminal's own colours, the cursor in the window's first column, in the
// terminal's own shape; the terminal is on its main screen, in its own modes.
TEST_P(ScreenLeftBehindTest, EveryRowStaysInItsPlaceAndColoursWithTheShellBelow) {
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

    // The window line of the screen's last shown row, unscrolled, then the lines below it; a
    // surround in a colour shows down to the window's bottom line.
    const bool surroundShown = !isBlack(before.cell(window.rows, 1).background);
    const int lastScreenLine = surroundShown ? window.rows : top + ending.lastShownRow - 1;
    const int linesBelow = ending.shellLine.empty() ? 1 : 2;
    const int scrolled = std::max(0, lastScreenLine + linesBelow - window.rows);
    const int firstLineBelow = lastScreenLine - scrolled + 1;
    const int shiftedTop = top - scrolled;
    EXPECT_EQ(after.cursorRow, firstLineBelow + linesBelow - 1) << describeScreen(after);
    EXPECT_EQ(after.cursorColumn, 1);

    ending.checkWrittenRows(after, shiftedTop, left);
    if (!ending.shellLine.empty()) {
        EXPECT_EQ(after.trimmed(firstLineBelow), ending.shellLine) << describeScreen(after);
    }
    for (int line = 1; line <= window.rows; ++line) {
        const int row = line - shiftedTop + 1;
        if (line >= firstLineBelow) {
            const int from = line == firstLineBelow && !ending.shellLine.empty()
                                 ? static_cast<int>(ending.shellLine.size()) + 1
                                 : 1;
            for (int column = from; column <= window.columns; ++column) {
                ASSERT_TRUE(blankInDefaultColours(after.cell(line, column)))
                    << "line " << line << ", column " << column << " below the screen:\n"
                    << describeScreen(after, shiftedTop, left);
            }
            continue;
        }
        const bool inScreen = row >= 1 && row <= 25;
        const std::optional<int> from = inScreen ? ending.rowBefore(row) : line + scrolled;
        for (int column = 1; column <= window.columns; ++column) {
            const bool surround = column < left || column >= left + 80 || !inScreen;
            if (!from && !surround) {
                continue;
            }
            const int beforeLine = surround ? line + scrolled : top + *from - 1;
            ASSERT_TRUE(looksTheSame(after.cell(line, column), before.cell(beforeLine, column)))
                << "line " << line << ", column " << column << "\nafter:\n"
                << describeScreen(after, shiftedTop, left) << "\nbefore:\n"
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
