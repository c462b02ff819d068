/*
 * Runs the program in a terminal session and checks how its menu answers keys, judging by the
 * screen, the colours and the bell count. The fixture keeps a snapshot of the start screen, and
 * later snapshots are compared with it to show that nothing else moved. Keys that must be refused
 * stand in one table, whose entries carry the action that sends them. One test plays that whole
 * table in a single session, so its bell count runs on from entry to entry.
 */
#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using e2e::Key;
using e2e::ScreenSnapshot;
namespace modifier = e2e::modifier;
using e2e::TerminalColour;
using e2e::TerminalSession;

const TerminalColour brightWhite = TerminalColour::palette(15);
const TerminalColour red = TerminalColour::palette(1);

class KeyEchoTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with an empty strip and no
    // bells from another test. The snapshot has to come after the wait, or it could catch a
    // half-drawn screen.
    void SetUp() override {
        e2e::startAndWaitForStartScreen(session);
        startScreen = session.screen();
    }

    TerminalSession session;
    ScreenSnapshot startScreen;
};

TEST_F(KeyEchoTest, LettersEchoTheirDescriptionsOnRow15InWorkingColours) {
    session.typeText("a");
    ASSERT_TRUE(session.waitForText(15, 1, "Save cursor position+"));
    session.typeText("B");
    // Echoes join without a gap: the first is 21 characters long, so the second starts in column
    // 22, and its 24 characters put the third in column 46.
    ASSERT_TRUE(session.waitForText(15, 22, "Restore cursor position+"));
    // The box-drawing character 193 is A's high-bit twin.
    session.typeText("┴");
    ASSERT_TRUE(session.waitForText(15, 46, "Save cursor position+"));
    session.settle();

    const ScreenSnapshot shown = session.screen();
    EXPECT_EQ(shown.trimmed(15),
              "Save cursor position+Restore cursor position+Save cursor position+");
    // The text ends at column 66, but the blanks after it must have the strip's colours too.
    for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(shown.cell(15, column).foreground, brightWhite) << "column " << column;
        EXPECT_EQ(shown.cell(15, column).background, red) << "column " << column;
    }
    EXPECT_EQ(e2e::cellDifference(shown, startScreen, {15}), "");
    EXPECT_FALSE(shown.cursorVisible);
    EXPECT_EQ(session.bells(), 0);
}

TEST_F(KeyEchoTest, KeysTypedAheadAreEachTakenInOrder) {
    session.typeText("tTot");
    // This wait is met as soon as the four echoes stand there; the comparison of the whole row
    // after settling would also show a fifth.
    ASSERT_TRUE(session.waitForText(15, 1, "Print path+Print path+Print >+Print path+"));
    session.settle();
    EXPECT_EQ(session.screen().trimmed(15), "Print path+Print path+Print >+Print path+");
}

// The key is held as a function so that one table can mix text, named keys, function keys and raw
// bytes.
struct BeepingKey {
    const char *name;
    std::function<void(TerminalSession &)> press;
};

// The lambda copies the pointer, not the characters, so the text must outlive the table, as string
// literals do.
BeepingKey typed(const char *name, const char *text, int modifiers = modifier::none) {
    return {name, [=](TerminalSession &session) { session.typeText(text, modifiers); }};
}
BeepingKey pressed(const char *name, Key key, int modifiers = modifier::none) {
    return {name, [=](TerminalSession &session) { session.pressKey(key, modifiers); }};
}
BeepingKey function(const char *name, int number, int modifiers = modifier::none) {
    return {name, [=](TerminalSession &session) { session.pressFunctionKey(number, modifiers); }};
}
BeepingKey sent(const char *name, const char *bytes) {
    return {name, [=](TerminalSession &session) { session.sendBytes(bytes); }};
}

// Keys that are no menu letter: each must beep once and change nothing. Ctrl-Z, Ctrl-\,
// Ctrl-S and Ctrl-Q must arrive as keys, not as signals or flow control. A key with
// modifiers, the keypad in application mode and a sequence no key has are each one key.
const std::vector<BeepingKey> beepingKeys{
    typed("Y", "Y"),
    typed("z", "z"),
    typed("AtSign", "@"),
    typed("Digit", "1"),
    typed("Blank", " "),
    pressed("Enter", Key::enter),
    pressed("Backspace", Key::backspace),
    pressed("Tab", Key::tab),
    pressed("ShiftTab", Key::tab, modifier::shift),
    pressed("LoneEsc", Key::escape),
    pressed("Up", Key::up),
    pressed("Home", Key::home),
    pressed("PageDown", Key::pageDown),
    pressed("Insert", Key::insert),
    pressed("Delete", Key::del),
    pressed("CtrlLeft", Key::left, modifier::ctrl),
    pressed("CtrlPageUp", Key::pageUp, modifier::ctrl),
    function("F1", 1),
    function("F12", 12),
    typed("AltQ", "q", modifier::alt),
    typed("Alt1", "1", modifier::alt),
    typed("CtrlZ", "z", modifier::ctrl),
    typed("CtrlBackslash", "\\", modifier::ctrl),
    typed("CtrlS", "s", modifier::ctrl),
    typed("CtrlQ", "q", modifier::ctrl),
    typed("EAcuteIsCode130", "é"),
    typed("FullBlockIsCode219", "█"),
    function("ShiftF1", 1, modifier::shift),
    function("CtrlF5", 5, modifier::ctrl),
    function("AltF12", 12, modifier::alt),
    pressed("CtrlUp", Key::up, modifier::ctrl),
    pressed("AltUp", Key::up, modifier::alt),
    pressed("ShiftLeft", Key::left, modifier::shift),
    pressed("ShiftHome", Key::home, modifier::shift),
    pressed("CtrlDelete", Key::del, modifier::ctrl),
    pressed("AltEnter", Key::enter, modifier::alt),
    pressed("AltBackspace", Key::backspace, modifier::alt),
    sent("UnknownSequenceWithCtrl", "\x1b[99;5~"),
    sent("KeypadFive", "\x1bOu"),
    sent("KeypadEnter", "\x1bOM"),
    sent("KeypadTimes", "\x1bOj"),
    sent("EuroSign", "€"),
    sent("ByteThatIsNoCharacter", "\xe9"),
};

TEST_F(KeyEchoTest, EveryOtherKeyBeepsOnceAndChangesNothing) {
    int bells = 0;
    for (const BeepingKey &key : beepingKeys) {
        SCOPED_TRACE(key.name);
        key.press(session);
        // Bells add up over the session: the third key must bring the count to 3. A missing beep
        // ends the test here, since later counts would be off by one.
        ASSERT_TRUE(session.waitForBells(bells + 1));
        // Leaves time for a second, unwanted beep to arrive before the exact count is checked.
        session.settle(std::chrono::milliseconds(150));
        ++bells;
        EXPECT_EQ(session.bells(), bells);
        EXPECT_EQ(session.screen(), startScreen);
    }
    // The program is still there and still reads keys: nothing stopped or froze it.
    session.typeText("j");
    EXPECT_TRUE(session.waitForText(15, 1, "Print time+"));
}

// A character the code page lacks, or a byte that is no character, is one key that is no
// letter; the keys around it in the same read all count.
TEST_F(KeyEchoTest, ByteThatIsNoCharacterIsOneKeyAndTheRestOfTheReadCounts) {
    // The byte E9 would open a three-byte UTF-8 character, but the 't' after it cannot continue
    // one and must still count as a key. So t, t and k echo, while E9, the euro sign and the
    // Chinese character beep: three echoes and three bells.
    session.sendBytes("t\xe9t€中k");
    ASSERT_TRUE(session.waitForText(15, 1, "Print path+Print path+Print date+"));
    ASSERT_TRUE(session.waitForBells(3));
    session.settle();
    EXPECT_EQ(session.bells(), 3);
    EXPECT_EQ(session.screen().trimmed(15), "Print path+Print path+Print date+");
}

} // namespace
