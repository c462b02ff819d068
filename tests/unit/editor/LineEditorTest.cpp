/*
 * Types scripted keys into the console's line editor and checks the line returned, the screen, the
 * cursor and the tones. A scripted terminal supplies the keys and records tones with their times,
 * a fake clock provides the time, and a Console joins the two. Keys are queued before readLine is
 * called, so a script must hold the Enter or break that ends the read. Tones can still be waiting
 * when it returns, and tests that check them idle the console until the script runs out. Groups of
 * tests cover editing keys, limits, scrolling, redo prompts and breaks.
 */
#include "console/editor/LineEditor.hpp"

#include "FakeClock.hpp"
#include "ScreenText.hpp"
#include "ScriptedTerminal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include <string>
#include <vector>

namespace {

using console::CursorShape;
using console::extendedKey;
using console::KeyText;
using console::LineOptions;
using console::ordinaryKey;
using console::ProgramExit;
using console::Tone;
using testing_support::trimmedRow;

// Some control combinations share these codes, which the key table relies on: Ctrl-H is the same 8
// as Backspace, and Ctrl-[ the same 27 as Esc.
const KeyText enter = ordinaryKey(13);
const KeyText esc = ordinaryKey(27);
const KeyText backspace = ordinaryKey(8);
const KeyText tab = ordinaryKey(9);
const KeyText ctrlC = ordinaryKey(3);
const KeyText bell = ordinaryKey(7);
const KeyText ins = extendedKey(82);
const KeyText del = extendedKey(83);
const KeyText end = extendedKey(79);
const KeyText ctrlEnd = extendedKey(117);
const KeyText right = extendedKey(77);
const KeyText left = extendedKey(75);
const KeyText home = extendedKey(71);
const KeyText ctrlHome = extendedKey(119);
const KeyText up = extendedKey(72);
const KeyText down = extendedKey(80);
const KeyText ctrlLeft = extendedKey(115);
const KeyText ctrlRight = extendedKey(116);
const KeyText ctrlPgDn = extendedKey(118);
const KeyText f1 = extendedKey(59);

const std::string textPrompt = "Enter text: ";
const std::string namePrompt = "Enter file name -> ";
// The three flags are, in order: a question mark after the prompt, a line step after Enter, and
// reading the line as a single field, with a redo when it is not one.
constexpr LineOptions textEntry{false, true, false};
constexpr LineOptions fileName{false, false, true};

// A refused key sounds these two in this order, one clock tick apiece.
const Tone refusalHigh{1000, console::clockTick};
const Tone refusalLow{500, console::clockTick};

// A script item is one key (one character, or NUL and a scan code) or a text typed key by key.
using Script = std::vector<KeyText>;

Script repeated(const KeyText &key, int times) {
    return Script(static_cast<std::size_t>(times), key);
}

// The left side is taken by value so it can be extended and returned. A brace list alone cannot
// start a sum, which is why the tables write Script{"abcd"} + repeated(left, 3).
Script operator+(Script first, const Script &second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The first `length` characters of a line that shows where each one stands.
std::string pattern(std::size_t length) {
    std::string text;
    // Neighbours differ, so a lost, doubled or shifted character breaks the comparison. The
    // letters start over after 26: index 149, the last of pattern(150), is 'T'.
    for (std::size_t index = 0; index < length; ++index) {
        text.push_back(static_cast<char>('A' + index % 26));
    }
    return text;
}

class LineEditorTest : public ::testing::Test {
protected:
    void type(const Script &script) {
        for (const KeyText &item : script) {
            // An extended key has to go in as one key; typeText would turn its NUL and scan code
            // into two ordinary characters.
            if (item.size() == 2 && item[0] == '\0') {
                terminal.type(item);
            } else {
                terminal.typeText(item);
            }
        }
    }

    // The whole script is queued before the read starts. A script without a final Enter would run
    // dry inside readLine and throw ScriptExhausted.
    std::string read(const std::string &prompt, LineOptions options, const Script &script) {
        type(script);
        return console::readLine(console, prompt, options);
    }

    // Lets the tones still queued after readLine returned sound.
    void playQueuedTones() {
        // There is no count of tones to wait for, so this idles until the terminal has nothing
        // left and throws. That exception is the expected way out.
        for (;;) {
            try {
                console.idle();
            } catch (const testing_support::ScriptExhausted &) {
                return;
            }
        }
    }

    // Drops the times, for tests that care only about which tones sounded and in what order.
    std::vector<Tone> tonesHeard() const {
        std::vector<Tone> heard;
        for (const auto &sounded : terminal.tones()) {
            heard.push_back(sounded.tone);
        }
        return heard;
    }

    std::string row(int number) const { return trimmedRow(console.screen(), number); }
    const console::Cursor &cursor() const { return console.screen().cursor(); }
    // The cursor as the terminal last showed it, while the last key was awaited.
    const console::Cursor &shownCursor() const { return terminal.shown().cursor(); }

    // The order of these three members matters: members are initialised as declared, the terminal
    // takes the clock, and the console takes both.
    testing_support::FakeClock clock;
    testing_support::ScriptedTerminal terminal{clock};
    console::Console console{terminal, clock};
};

struct KeyCase {
    const char *name;
    Script keys; // Enter follows
    std::string line;
    // Differs from the line when a bell was typed, since a bell is stored but takes no cell on the
    // screen.
    std::string shown; // row 1 after the prompt
};

class LineEditorKeys : public LineEditorTest, public ::testing::WithParamInterface<KeyCase> {};

void PrintTo(const KeyCase &keyCase, std::ostream *out) {
    *out << keyCase.name;
}

// Comparing a full row of 80 catches leftovers after a deletion. The text must not be longer than
// a row, or the unsigned subtraction wraps round.
std::string paddedRow(const std::string &text) {
    return text + std::string(console::screenColumns - text.size(), ' ');
}

TEST_P(LineEditorKeys, LeaveTheLineAndTheScreen) {
    const KeyCase &keyCase = GetParam();
    EXPECT_EQ(read(textPrompt, textEntry, keyCase.keys + Script{enter}), keyCase.line);
    EXPECT_EQ(testing_support::rowText(console.screen(), 1), paddedRow(textPrompt + keyCase.shown));
    EXPECT_EQ(row(2), "");
    // A typed bell is echoed as the beep; no key of the table is refused.
    const auto bells = std::count(keyCase.keys.begin(), keyCase.keys.end(), bell);
    // Bells are counted as script items of their own; one hidden inside a longer text would be
    // missed and the count would not match.
    EXPECT_EQ(tonesHeard(), std::vector<Tone>(static_cast<std::size_t>(bells), console::beepTone));
}

// The prompt fills 12 columns, so the line starts in column 13 and a Tab there gives 3 blanks up
// to the stop at 16. With one character typed it gives 2. To show that a key ended insert mode, a
// case types an X afterwards: in LeftEndsInsertMode it replaces the "c" of "abcd", where inserting
// would give "abXcd". The split literals in CtrlPgDnTypesCodeOne keep the "b" out of the hex
// escape, which would otherwise read as \x01b.
INSTANTIATE_TEST_SUITE_P(
    Table, LineEditorKeys,
    ::testing::Values(
        KeyCase{"EnterAtOnce", {}, "", ""}, KeyCase{"Typed", {"abc"}, "abc", "abc"},
        KeyCase{"EnterInMidLine", {"abc", left, left}, "abc", "abc"},
        KeyCase{"OverwriteUnderCursor", Script{"abcd"} + repeated(left, 3) + Script{"XY"}, "aXYd",
                "aXYd"},
        KeyCase{"OverwriteRunsPastTheEnd", {"ab", left, "XYZ"}, "aXYZ", "aXYZ"},
        KeyCase{"InsertMovesTheRestRight", {"abcd", left, left, ins, "XY"}, "abXYcd", "abXYcd"},
        KeyCase{"InsertAtTheEndAppends", {"ab", ins, "cd"}, "abcd", "abcd"},
        KeyCase{"InsTwiceOverwritesAgain", {"abcd", left, left, ins, ins, "X"}, "abXd", "abXd"},
        KeyCase{"LeftEndsInsertMode", {"abcd", left, ins, left, "X"}, "abXd", "abXd"},
        KeyCase{"RightEndsInsertMode", Script{"abcd"} + repeated(left, 3) + Script{ins, right, "X"},
                "abXd", "abXd"},
        KeyCase{"BackspaceInMidLine", {"abcd", left, left, backspace}, "acd", "acd"},
        KeyCase{"BackspaceKeepsInsertMode", {"abcd", left, ins, backspace, "X"}, "abXd", "abXd"},
        KeyCase{"BackspaceAtTheStart", {"ab", left, left, backspace, "X"}, "Xb", "Xb"},
        KeyCase{"BackspaceAtTheEnd", {"abc", backspace, backspace}, "a", "a"},
        KeyCase{"LeftStopsAtTheStart", {"ab", left, left, left, "X"}, "Xb", "Xb"},
        KeyCase{"RightStopsAtTheEnd", {"ab", right, "X"}, "abX", "abX"},
        KeyCase{"RightInMidLine", {"abc", left, left, right, "X"}, "abX", "abX"},
        KeyCase{"DelUnderCursor", Script{"abcd"} + repeated(left, 3) + Script{del}, "acd", "acd"},
        KeyCase{"DelAtTheEnd", {"ab", del}, "ab", "ab"},
        KeyCase{"EscInMidLine", Script{"abcdef"} + repeated(left, 3) + Script{esc, "xy"}, "xy",
                "xy"},
        KeyCase{"EscEndsInsertMode", {"abcd", ins, esc, "wxyz", left, left, "Q"}, "wxQz", "wxQz"},
        KeyCase{"CtrlEndInMidLine", Script{"abcdef"} + repeated(left, 3) + Script{ctrlEnd, "X"},
                "abcX", "abcX"},
        KeyCase{"CtrlEndAtTheStart", Script{"abc"} + repeated(left, 3) + Script{ctrlEnd}, "", ""},
        KeyCase{"End", Script{"abc"} + repeated(left, 3) + Script{end, "X"}, "abcX", "abcX"},
        KeyCase{"CtrlPgDnTypesCodeOne",
                {"a", ctrlPgDn, "b"},
                "a\x01"
                "b",
                "a\x01"
                "b"},
        KeyCase{"CtrlRightBracketIsLeft", {"ab", ordinaryKey(29), "X"}, "aX", "aX"},
        KeyCase{"CtrlBackslashIsRight",
                {"ab", ordinaryKey(29), ordinaryKey(29), ordinaryKey(28), "X"},
                "aX",
                "aX"},
        KeyCase{"CtrlRIsIns", {"ab", left, ordinaryKey(18), "X"}, "aXb", "aXb"},
        KeyCase{"CtrlBackspaceIsDel", {"ab", left, left, ordinaryKey(127)}, "b", "b"},
        KeyCase{"CtrlNIsEnd", {"ab", left, left, ordinaryKey(14), "X"}, "abX", "abX"},
        KeyCase{"CtrlEIsCtrlEnd", {"abc", left, left, ordinaryKey(5)}, "a", "a"},
        KeyCase{"CtrlHIsBackspace", {"abc", left, ordinaryKey(8)}, "ac", "ac"},
        KeyCase{"CtrlLeftBracketIsEsc", {"abc", ordinaryKey(27), "d"}, "d", "d"},
        KeyCase{"TabAfterThePromptToColumn16", {tab, "x"}, "   x", "   x"},
        KeyCase{"TabInsertedInMidLine", {"ab", left, ins, tab}, "a  b", "a  b"},
        KeyCase{"TabOverwrites", {"abcdef", left, left, left, left, left, tab}, "a  def", "a  def"},
        KeyCase{"BellIsStoredButTakesNoCell", {"a", bell, "b"}, "a\ab", "ab"},
        KeyCase{"BellDeleted", {"a", bell, "bc", left, left, backspace}, "abc", "abc"},
        KeyCase{"BellOverwritten", {"a", bell, "b", left, left, "X"}, "aXb", "aXb"},
        KeyCase{"TabAfterABellCountsScreenColumns", {"a", bell, tab, "x"}, "a\a  x", "a  x"}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST_F(LineEditorTest, TabStopsAreColumnsThatAreMultiplesOfEight) {
    struct TabCase {
        int column;
        std::size_t blanks;
    };
    // The Tab leaves the cursor on the stop: from column 1 it takes 7 blanks to reach 8. On a stop
    // it goes on to the next, so columns 8 and 80 take 8 blanks, the latter running over the row's
    // edge.
    for (const TabCase &tabCase :
         {TabCase{1, 7}, TabCase{7, 1}, TabCase{8, 8}, TabCase{9, 7}, TabCase{80, 8}}) {
        SCOPED_TRACE("column " + std::to_string(tabCase.column));
        // These hide the fixture's members of the same names, giving each case a blank screen, an
        // empty script and no earlier tones.
        testing_support::FakeClock clock;
        testing_support::ScriptedTerminal terminal{clock};
        console::Console console{terminal, clock};
        console.locate(1, tabCase.column);
        terminal.type({tab, ordinaryKey('x'), enter});
        EXPECT_EQ(console::readLine(console, "", textEntry),
                  std::string(tabCase.blanks, ' ') + "x");
    }
}

TEST_F(LineEditorTest, RefusedKeysSoundTheTwoTonesAndChangeNothing) {
    // The list mixes scan codes and control characters, because both kinds must be turned away
    // alike.
    for (const KeyText &refused :
         {home, ctrlHome, up, down, ctrlLeft, ctrlRight, f1, extendedKey(73), extendedKey(0),
          ordinaryKey(10), ordinaryKey(11), ordinaryKey(12), ordinaryKey(30), ordinaryKey(31),
          ordinaryKey(2), ordinaryKey(6), ordinaryKey(26), extendedKey(255),
          // Code 3 typed as a character, not the break key: no break, and no character a
          // batch file should hold.
          ctrlC}) {
        SCOPED_TRACE("key " + std::to_string(static_cast<unsigned char>(refused.back())));
        testing_support::FakeClock clock;
        testing_support::ScriptedTerminal terminal{clock};
        console::Console console{terminal, clock};
        const console::TimePoint start = clock.now();
        // The refused key comes while the cursor is on the "b". The X replacing that "b" proves
        // that neither the cursor nor insert mode changed.
        terminal.type({ordinaryKey('a'), ordinaryKey('b'), left, refused, ordinaryKey('X'), enter});
        EXPECT_EQ(console::readLine(console, textPrompt, textEntry), "aX");
        EXPECT_EQ(trimmedRow(console.screen(), 1), textPrompt + "aX");
        // The second tone may still be queued when readLine returns. Idling lets it sound, and
        // running out of script merely ends the wait.
        try {
            console.idle();
        } catch (const testing_support::ScriptExhausted &) {
        }
        ASSERT_EQ(terminal.tones().size(), 2u);
        EXPECT_EQ(terminal.tones()[0].tone, refusalHigh);
        EXPECT_EQ(terminal.tones()[0].at, start);
        EXPECT_EQ(terminal.tones()[1].tone, refusalLow);
        EXPECT_EQ(terminal.tones()[1].at, start + console::clockTick);
    }
}

TEST_F(LineEditorTest, RefusalTonesOfKeysInARowFollowEachOther) {
    const console::TimePoint start = clock.now();
    EXPECT_EQ(read(textPrompt, textEntry, {"a", home, up, "b", enter}), "ab");
    playQueuedTones();
    ASSERT_EQ(terminal.tones().size(), 4u);
    // The tones start at ticks 0, 1, 2 and 3: the second key's pair waits for the first pair
    // instead of cutting it off or sounding over it.
    for (std::size_t index = 0; index < 4; ++index) {
        EXPECT_EQ(terminal.tones()[index].tone, index % 2 == 0 ? refusalHigh : refusalLow);
        EXPECT_EQ(terminal.tones()[index].at, start + static_cast<int>(index) * console::clockTick);
    }
}

TEST_F(LineEditorTest, OverwriteModeStopsAt255Characters) {
    const std::string full = pattern(255);
    // The "!" would be character 256, so it is refused and the line comes back unchanged.
    EXPECT_EQ(read(textPrompt, textEntry, {full, "!", enter}), full);
    playQueuedTones();
    EXPECT_EQ(tonesHeard(), (std::vector<Tone>{refusalHigh, refusalLow}));
    // 68 characters after the prompt, then 80 a row.
    EXPECT_EQ(row(4), full.substr(228));
    EXPECT_EQ(row(5), "");
}

TEST_F(LineEditorTest, OverwriteInsideAFullLineIsAccepted) {
    const std::string full = pattern(255);
    // The cursor stands on the last character, so the "!" replaces it and the length stays at 255.
    // The limit applies to growth, not to typing in a full line.
    EXPECT_EQ(read(textPrompt, textEntry, {full, left, "!", enter}), full.substr(0, 254) + "!");
    EXPECT_TRUE(terminal.tones().empty());
}

TEST_F(LineEditorTest, InsertModeStopsAt255Characters) {
    const std::string line = pattern(254);
    // The "!" brings the line to 255 and is taken; the "?" would make 256 and is refused. The last
    // character of the pattern must survive behind the inserted one.
    EXPECT_EQ(read(textPrompt, textEntry, {line, left, ins, "!", "?", enter}),
              line.substr(0, 253) + "!" + line.substr(253));
    playQueuedTones();
    EXPECT_EQ(tonesHeard(), (std::vector<Tone>{refusalHigh, refusalLow}));
    EXPECT_EQ(row(4), (line.substr(0, 253) + "!" + line.substr(253)).substr(228));
}

TEST_F(LineEditorTest, TabIsRefusedWhenTheLineWouldReach255Characters) {
    // From column 1: 246 characters leave the cursor in row 4, column 7.
    const std::string start = pattern(246);
    // The first Tab adds 1 blank (247) and the digits bring the line to 254, with the cursor in
    // column 15. The second Tab would add 1 blank and make 255, which is refused, though the plain
    // "8" may still take that last place. A Tab's limit is thus one lower than a character's.
    EXPECT_EQ(read("", textEntry, {start, tab, "1234567", tab, "8", enter}), start + " 12345678");
    playQueuedTones();
    EXPECT_EQ(tonesHeard(), (std::vector<Tone>{refusalHigh, refusalLow}));
}

TEST_F(LineEditorTest, CursorShowsOnlyWhileAKeyIsAwaited) {
    EXPECT_EQ(read(textPrompt, textEntry, {"ab", enter}), "ab");
    // Column 15 is 12 for the prompt, 2 for "ab" and 1 for the cell after them.
    EXPECT_EQ(shownCursor(), (console::Cursor{1, 15, true, CursorShape::lowBar}));
    EXPECT_FALSE(cursor().visible);
    EXPECT_EQ(cursor().shape, CursorShape::lowBar);
}

// The shape is read from the screen shown while Enter was awaited, so it reflects the mode after
// the case's last key. Keys that edit in place keep insert mode; those that move the cursor, clear
// the line or cut its end leave it.
TEST_F(LineEditorTest, CursorIsABlockInInsertMode) {
    struct ShapeCase {
        const char *name;
        Script keys;
        CursorShape shape;
    };
    const std::vector<ShapeCase> cases{
        {"Ins", {"ab", left, ins}, CursorShape::block},
        {"Ins twice", {"ab", left, ins, ins}, CursorShape::lowBar},
        {"typing", {"ab", left, ins, "x"}, CursorShape::block},
        {"Backspace", {"ab", left, ins, backspace}, CursorShape::block},
        {"Del", {"ab", left, ins, del}, CursorShape::block},
        {"refused key", {"ab", left, ins, up}, CursorShape::block},
        {"Tab", {"ab", left, ins, tab}, CursorShape::block},
        {"Esc", {"ab", left, ins, esc}, CursorShape::lowBar},
        {"Ctrl-End", {"ab", left, ins, ctrlEnd}, CursorShape::lowBar},
        {"End", {"ab", left, ins, end}, CursorShape::lowBar},
        {"Left", {"ab", left, ins, left}, CursorShape::lowBar},
        {"Right", {"ab", left, ins, right}, CursorShape::lowBar},
    };
    for (const ShapeCase &shapeCase : cases) {
        SCOPED_TRACE(shapeCase.name);
        testing_support::FakeClock clock;
        testing_support::ScriptedTerminal terminal{clock};
        console::Console console{terminal, clock};
        for (const KeyText &item : shapeCase.keys + Script{enter}) {
            // The same split as in the fixture's type, repeated because that one feeds the
            // fixture's terminal and not this local one.
            if (item.size() == 2 && item[0] == '\0') {
                terminal.type(item);
            } else {
                terminal.typeText(item);
            }
        }
        console::readLine(console, textPrompt, textEntry);
        EXPECT_TRUE(terminal.shown().cursor().visible);
        EXPECT_EQ(terminal.shown().cursor().shape, shapeCase.shape);
        // Whatever mode the line ended in, the caller gets back a hidden cursor with the low bar,
        // so a block does not leak into the next read.
        EXPECT_FALSE(console.screen().cursor().visible);
        EXPECT_EQ(console.screen().cursor().shape, CursorShape::lowBar);
    }
}

TEST_F(LineEditorTest, EnterLeavesTheCursorWhereItStoodUnlessAskedForALineStep) {
    // Empty options mean no line step. Two steps left from the end of "abc" put the cursor on the
    // "b", in column 12 + 2 = 14.
    EXPECT_EQ(read(textPrompt, {}, {"abc", left, left, enter}), "abc");
    EXPECT_EQ(cursor().row, 1);
    EXPECT_EQ(cursor().column, 14);

    console.locate(3, 1);
    EXPECT_EQ(read(textPrompt, textEntry, {"abc", left, left, enter}), "abc");
    EXPECT_EQ(cursor().row, 4);
    EXPECT_EQ(cursor().column, 1);
    EXPECT_EQ(row(1), textPrompt + "abc");
    EXPECT_EQ(row(3), textPrompt + "abc");
}

TEST_F(LineEditorTest, PromptIsWrittenWithoutMovingToTheNextRowFirst) {
    // Six cells are left in the row, so the prompt breaks after "Enter " and the rest runs on in
    // row 2.
    console.locate(1, 75);
    EXPECT_EQ(read(textPrompt, textEntry, {"x", enter}), "x");
    EXPECT_EQ(testing_support::rowText(console.screen(), 1).substr(74), "Enter ");
    EXPECT_EQ(row(2), "text: x");
}

TEST_F(LineEditorTest, QuestionMarkFollowsThePrompt) {
    EXPECT_EQ(read("Name", {true, false, false}, {"x", enter}), "x");
    EXPECT_EQ(row(1), "Name? x");
}

TEST_F(LineEditorTest, TextAlreadyOnTheScreenIsNotTakenIntoTheLine) {
    console.locate(1, 1);
    // The 19 blanks match the prompt's length, so the old text starts exactly in the first cell of
    // the input. Right must then refuse to step into it, as the line itself is empty.
    console.printText("                   OLD TEXT");
    console.locate(1, 1);
    EXPECT_EQ(read(namePrompt, fileName, {right, enter}), "");
    EXPECT_EQ(row(1), namePrompt + "OLD TEXT");
}

TEST_F(LineEditorTest, LongLineRunsOnIntoTheNextRows) {
    // With the 12 of the prompt the rows take 68, 80 and 2 characters, and the line step then
    // leaves the cursor in row 4.
    const std::string line = pattern(150);
    EXPECT_EQ(read(textPrompt, textEntry, {line, enter}), line);
    EXPECT_EQ(row(1), textPrompt + line.substr(0, 68));
    EXPECT_EQ(row(2), line.substr(68, 80));
    EXPECT_EQ(row(3), line.substr(148));
    EXPECT_EQ(cursor().row, 4);
}

TEST_F(LineEditorTest, InsertingAtTheStartShiftsTheWholeLineAcrossRows) {
    const std::string line = pattern(150);
    const std::string edited = "!" + line;
    // The 150 steps left cross two row edges back to the first character. Inserting there pushes
    // the last character of a full row into the first cell of the next.
    EXPECT_EQ(
        read(textPrompt, textEntry, Script{line} + repeated(left, 150) + Script{ins, "!", enter}),
        edited);
    EXPECT_EQ(row(1), textPrompt + edited.substr(0, 68));
    EXPECT_EQ(row(2), edited.substr(68, 80));
    EXPECT_EQ(row(3), edited.substr(148));
}

class ScrollingLineTest : public LineEditorTest {
protected:
    // MARKER in row 10 tells how far the screen has scrolled, by the row it ends up in. BANNER in
    // row 25 shows whether that row was left out of the scrolling.
    void SetUp() override {
        console.locate(10, 1);
        console.printText("MARKER");
        console.locate(25, 1);
        console.printText("BANNER");
    }
};

TEST_F(ScrollingLineTest, LineFromRow24ScrollsOncePerNewRow) {
    const std::string line = pattern(150);
    // Two more rows are needed below row 24, so the screen scrolls twice: MARKER goes from 10 to 8
    // and the prompt from 24 to 22. The last two characters leave the cursor in column 3.
    console.locate(24, 1);
    EXPECT_EQ(read(textPrompt, {}, {line, enter}), line);
    EXPECT_EQ(row(8), "MARKER");
    EXPECT_EQ(row(22), textPrompt + line.substr(0, 68));
    EXPECT_EQ(row(23), line.substr(68, 80));
    EXPECT_EQ(row(24), line.substr(148));
    EXPECT_EQ(row(25), "BANNER");
    EXPECT_EQ(cursor().row, 24);
    EXPECT_EQ(cursor().column, 3);
}

TEST_F(ScrollingLineTest, DeletingInAScrolledLineRedrawsItsRowsWhereTheyNowStand) {
    const std::string line = pattern(150);
    const std::string edited = line.substr(0, 1) + line.substr(2);
    console.locate(24, 1);
    // The 149 steps left stop on the second character, which Del removes. The redraw must start
    // from row 22, where the prompt has moved to, not from row 24, where the read began.
    EXPECT_EQ(read(textPrompt, {}, Script{line} + repeated(left, 149) + Script{del, enter}),
              edited);
    EXPECT_EQ(row(22), textPrompt + edited.substr(0, 68));
    EXPECT_EQ(row(23), edited.substr(68, 80));
    EXPECT_EQ(row(24), edited.substr(148));
    EXPECT_EQ(cursor().row, 22);
    EXPECT_EQ(cursor().column, 14);
}

TEST_F(ScrollingLineTest, RowsAlreadyReachedDoNotScrollAgain) {
    const std::string line = pattern(150);
    console.locate(24, 1);
    // Typing over the edge again after Backspace and Esc must not scroll anew: MARKER stays in row
    // 8, two scrolls up, although the long line was typed twice.
    EXPECT_EQ(
        read(textPrompt, {},
             Script{line} + repeated(backspace, 5) + Script{"12345", esc} + Script{line, enter}),
        line);
    EXPECT_EQ(row(8), "MARKER");
    EXPECT_EQ(row(22), textPrompt + line.substr(0, 68));
    EXPECT_EQ(row(24), line.substr(148));
}

TEST_F(ScrollingLineTest, EscBlanksEveryRowOfAScrolledLine) {
    console.locate(24, 1);
    // Esc has to blank the cells in all three rows and return to the first, now row 22, where the
    // "x" is then typed.
    EXPECT_EQ(read(textPrompt, {}, {pattern(150), esc, "x", enter}), "x");
    EXPECT_EQ(row(22), textPrompt + "x");
    EXPECT_EQ(row(23), "");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(cursor().row, 22);
    EXPECT_EQ(cursor().column, 14);
}

TEST_F(ScrollingLineTest, InsertingThatFillsRow24ScrollsTheLineUp) {
    // Prompt and line take 12 + 67 = 79 cells. The inserted "!" fills the 80th, and that alone
    // scrolls once, though nothing is yet written in the new row.
    const std::string line = pattern(67);
    console.locate(24, 1);
    EXPECT_EQ(read(textPrompt, {}, Script{line} + repeated(left, 66) + Script{ins, "!", enter}),
              line.substr(0, 1) + "!" + line.substr(1));
    EXPECT_EQ(row(9), "MARKER");
    EXPECT_EQ(row(23), textPrompt + line.substr(0, 1) + "!" + line.substr(1));
    EXPECT_EQ(row(24), "");
    // Row 23 is where the line moved to, and column 15 follows the prompt, one letter and the "!".
    // The block shows that insert mode outlasts the scroll.
    EXPECT_EQ(shownCursor(), (console::Cursor{23, 15, true, CursorShape::block}));
}

TEST_F(ScrollingLineTest, LineFromRow25GoesOnAtRow24AndRow25StaysPut) {
    // After the 19 of the prompt, row 25 holds 61 characters and the other 9 go on in row 24. That
    // row is first freed by one scroll, which lifts ABOVE to row 23 while row 25 stays.
    const std::string line = pattern(70);
    const std::string edited = line.substr(1);
    console.locate(24, 1);
    console.printText("ABOVE");
    console.locate(25, 1);
    // Going 70 steps left leads from row 24 back down to row 25, and Del must then close the gap
    // across both rows in that unusual order.
    EXPECT_EQ(read(namePrompt, fileName, Script{line} + repeated(left, 70) + Script{del, enter}),
              edited);
    EXPECT_EQ(row(23), "ABOVE");
    EXPECT_EQ(row(25), namePrompt + edited.substr(0, 61));
    EXPECT_EQ(row(24), edited.substr(61));
    EXPECT_EQ(cursor().row, 25);
    EXPECT_EQ(cursor().column, 20);
}

TEST_F(ScrollingLineTest, EscOnALineFromRow25) {
    console.locate(25, 1);
    // Both rows must be blanked, the continuation above as well as the start, before the new name
    // is typed in row 25.
    EXPECT_EQ(read(namePrompt, fileName, {pattern(70), esc, "NAME", enter}), "NAME");
    EXPECT_EQ(row(25), namePrompt + "NAME");
    EXPECT_EQ(row(24), "");
}

struct EchoRowsCase {
    const char *name;
    int startRow;
    Script keys; // Enter follows
    LineOptions options;
    // In the order the line runs through them, not sorted: a read from row 25 gives 25 and then
    // 24.
    std::vector<int> rows;
};

void PrintTo(const EchoRowsCase &rowsCase, std::ostream *out) {
    *out << rowsCase.name;
}

class EchoRowsTest : public LineEditorTest, public ::testing::WithParamInterface<EchoRowsCase> {};

// The rows the echo covered, where they stand once readLine has returned: a caller puts back
// exactly these.
TEST_P(EchoRowsTest, NameEveryRowTheEchoReached) {
    const EchoRowsCase &rowsCase = GetParam();
    console.locate(rowsCase.startRow, 1);
    type(rowsCase.keys + Script{enter});
    // Called directly rather than through read, which returns only the text and would lose the
    // echo rows.
    const console::EnteredLine entered =
        console::readLineAndEchoRows(console, textPrompt, rowsCase.options);
    EXPECT_EQ(entered.echoRows, rowsCase.rows);
}

// 68 characters fill row 1 exactly and name no second row; the 69th adds it. Rows that Esc blanked
// still count, as the echo did cover them. The two scrolled cases type the same line: the step
// after Enter in textEntry scrolls once more, which moves 22 to 24 up to 21 to 23.
INSTANTIATE_TEST_SUITE_P(
    Table, EchoRowsTest,
    ::testing::Values(
        EchoRowsCase{"Empty", 1, {}, textEntry, {}},
        EchoRowsCase{"OneRowFull", 1, {pattern(68)}, textEntry, {1}},
        EchoRowsCase{"OneCharacterOnTheNextRow", 1, {pattern(69)}, textEntry, {1, 2}},
        EchoRowsCase{"ThreeRows", 1, {pattern(150)}, textEntry, {1, 2, 3}},
        EchoRowsCase{"RowsBlankedByEscCount", 1, {pattern(150), esc, "x"}, textEntry, {1, 2, 3}},
        EchoRowsCase{"BellsTakeNoCell", 1, Script{pattern(68)} + repeated(bell, 3), textEntry, {1}},
        EchoRowsCase{"ScrolledWithTheLine", 24, {pattern(150)}, fileName, {22, 23, 24}},
        EchoRowsCase{"ScrolledByTheLineStepAfter", 24, {pattern(150)}, textEntry, {21, 22, 23}},
        EchoRowsCase{"FromRow25", 25, {pattern(70)}, fileName, {25, 24}}),
    [](const ::testing::TestParamInfo<EchoRowsCase> &info) { return info.param.name; });

TEST_F(LineEditorTest, NotASingleFieldBringsRedoFromStartAndThePromptAgain) {
    // A bare comma makes two fields, and text after a closing quote is no single field either, so
    // both ask again. A comma within quotes is accepted, and the quotes are stripped from the
    // result.
    EXPECT_EQ(read(namePrompt, fileName, {"A,B", enter, "\"X\" Y", enter, "\"MY, FILE\"", enter}),
              "MY, FILE");
    EXPECT_EQ(row(1), namePrompt + "A,B?Redo from start");
    EXPECT_EQ(row(2), namePrompt + "\"X\" Y?Redo from start");
    EXPECT_EQ(row(3), namePrompt + "\"MY, FILE\"");
    EXPECT_EQ(cursor().row, 3);
}

TEST_F(LineEditorTest, RedoFromStartIsWrittenAtTheCursor) {
    // Three steps left put the cursor on the "B", so the message writes over "BCD" in the cells
    // the answer used.
    EXPECT_EQ(read(namePrompt, fileName, {"A,BCD", left, left, left, enter, "OK", enter}), "OK");
    EXPECT_EQ(row(1), namePrompt + "A,?Redo from start");
    EXPECT_EQ(row(2), namePrompt + "OK");
}

TEST_F(LineEditorTest, RedoFromStartKeepsTheOptions) {
    // With the line step on, the message starts in a row of its own. The second answer's outer
    // blanks are dropped from the result but stay visible: the prompt's blank and the typed one
    // make two before "OK".
    EXPECT_EQ(read("Name", {true, true, true}, {"A,B", enter, " OK ", enter}), "OK");
    EXPECT_EQ(row(1), "Name? A,B");
    EXPECT_EQ(row(2), "?Redo from start");
    EXPECT_EQ(row(3), "Name?  OK");
    EXPECT_EQ(cursor().row, 4);
}

TEST_F(LineEditorTest, RedoFromStartOnRow25ScrollsAndAsksOnRow24) {
    console.locate(25, 1);
    // Row 25 does not scroll, so the refused answer and its message remain there while the new
    // prompt appears above it in row 24.
    EXPECT_EQ(read(namePrompt, fileName, {"A,B", enter, "OK", enter}), "OK");
    EXPECT_EQ(row(25), namePrompt + "A,B?Redo from start");
    EXPECT_EQ(row(24), namePrompt + "OK");
}

TEST_F(LineEditorTest, EmptyLineIsAnEmptyField) {
    EXPECT_EQ(read(namePrompt, fileName, {enter}), "");
    // The prompt's own trailing blank is cut from the expected text because row() trims the end of
    // the row.
    EXPECT_EQ(row(1), namePrompt.substr(0, namePrompt.size() - 1));
    EXPECT_EQ(row(2), "");
}

void expectBreak(const std::function<void()> &run) {
    try {
        run();
        // Reached only when run returns normally. An exception other than ProgramExit is not
        // caught here and fails the test by itself.
        ADD_FAILURE() << "the program did not end";
    } catch (const ProgramExit &exit) {
        EXPECT_EQ(exit.status(), console::exitAfterBreak);
        EXPECT_EQ(exit.finalScreen(), console::FinalScreen::keep);
    }
}

TEST_F(LineEditorTest, BreakKeyEndsTheProgramKeepingTheScreen) {
    type({"ab"});
    terminal.typeBreak();
    expectBreak([&] { console::readLine(console, textPrompt, textEntry); });
    EXPECT_EQ(row(1), textPrompt + "ab");
    EXPECT_EQ(row(2), "*Break*");
}

TEST_F(LineEditorTest, BreakKeyEndsTheProgramInMidLine) {
    // The cursor is on the "b" in insert mode when the break comes. "*Break*" must still go to a
    // new row, without pushing or overwriting the typed text.
    type({"abc", left, left, ins});
    terminal.typeBreak();
    expectBreak([&] { console::readLine(console, namePrompt, fileName); });
    EXPECT_EQ(row(1), namePrompt + "abc");
    EXPECT_EQ(row(2), "*Break*");
}

// A paste where every other key is refused: each key acts, and the refusal tones stop within
// a second of the paste.
TEST_F(LineEditorTest, PasteOfRefusedKeysKeepsEveryKeyAndBeepsBriefly) {
    const std::string text = pattern(150);
    // 150 refusals at two ticks apiece would queue 300 ticks of sound if none were dropped, which
    // is what the time limit below rules out.
    for (const char character : text) {
        terminal.typeAhead(up);
        terminal.typeAhead(ordinaryKey(static_cast<unsigned char>(character)));
    }
    terminal.typeAhead(enter);
    // Taken before the read, so the second is counted from when the keys were queued.
    const auto pasted = clock.now();
    EXPECT_EQ(console::readLine(console, textPrompt, textEntry), text);
    playQueuedTones();
    // At least one tone has to sound, since silence would pass the time limit too; back() also
    // needs an element.
    ASSERT_FALSE(terminal.tones().empty());
    const auto &last = terminal.tones().back();
    EXPECT_LE(last.at + last.tone.length, pasted + std::chrono::seconds(1));
}

TEST_F(LineEditorTest, BreakTypedAheadOfARefusedKeyEndsTheProgramBeforeTheTone) {
    // The Up key comes first and would be refused with a tone, but the break already waiting
    // behind it takes effect before that tone starts.
    terminal.typeAhead(up);
    terminal.typeAheadBreak();
    expectBreak([&] { console::readLine(console, textPrompt, textEntry); });
    EXPECT_TRUE(terminal.tones().empty());
    EXPECT_EQ(row(2), "*Break*");
}

} // namespace
