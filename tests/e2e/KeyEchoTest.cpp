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
    void SetUp() override {
        e2e::startAndWaitForStartScreen(session);
        startScreen = session.screen();
    }

    // Every row but the given one is as the start screen left it.
    void expectOtherRowsUnchanged(const ScreenSnapshot &shown, int changedRow) {
        for (int row = 1; row <= 25; ++row) {
            if (row == changedRow) {
                continue;
            }
            for (int column = 1; column <= 80; ++column) {
                ASSERT_EQ(shown.cell(row, column), startScreen.cell(row, column))
                    << "row " << row << ", column " << column;
            }
        }
    }

    TerminalSession session;
    ScreenSnapshot startScreen;
};

TEST_F(KeyEchoTest, LettersEchoTheirDescriptionsOnRow15InWorkingColours) {
    session.typeText("a");
    ASSERT_TRUE(session.waitForText(15, 1, "Save cursor position+"));
    session.typeText("B");
    ASSERT_TRUE(session.waitForText(15, 22, "Restore cursor position+"));
    // The box-drawing character 193 is A's high-bit twin.
    session.typeText("┴");
    ASSERT_TRUE(session.waitForText(15, 46, "Save cursor position+"));
    session.settle();

    const ScreenSnapshot shown = session.screen();
    EXPECT_EQ(shown.trimmed(15),
              "Save cursor position+Restore cursor position+Save cursor position+");
    for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(shown.cell(15, column).foreground, brightWhite) << "column " << column;
        EXPECT_EQ(shown.cell(15, column).background, red) << "column " << column;
    }
    expectOtherRowsUnchanged(shown, 15);
    EXPECT_FALSE(shown.cursorVisible);
    EXPECT_EQ(session.bells(), 0);
}

TEST_F(KeyEchoTest, KeysTypedAheadAreEachTakenInOrder) {
    session.typeText("tTot");
    ASSERT_TRUE(session.waitForText(15, 1, "Print path+Print path+Print >+Print path+"));
    session.settle();
    EXPECT_EQ(session.screen().trimmed(15), "Print path+Print path+Print >+Print path+");
}

struct BeepingKey {
    const char *name;
    std::function<void(TerminalSession &)> press;
};

BeepingKey typed(const char *name, const char *text, int modifiers = modifier::none) {
    return {name, [=](TerminalSession &session) { session.typeText(text, modifiers); }};
}
BeepingKey pressed(const char *name, Key key, int modifiers = modifier::none) {
    return {name, [=](TerminalSession &session) { session.pressKey(key, modifiers); }};
}
BeepingKey function(const char *name, int number) {
    return {name, [=](TerminalSession &session) { session.pressFunctionKey(number); }};
}

// Keys that are no menu letter: each must beep once and change nothing. Ctrl-C, Ctrl-Z,
// Ctrl-\, Ctrl-S and Ctrl-Q must arrive as keys, not as signals or flow control.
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
    typed("CtrlC", "c", modifier::ctrl),
    typed("CtrlZ", "z", modifier::ctrl),
    typed("CtrlBackslash", "\\", modifier::ctrl),
    typed("CtrlS", "s", modifier::ctrl),
    typed("CtrlQ", "q", modifier::ctrl),
    typed("EAcuteIsCode130", "é"),
    typed("FullBlockIsCode219", "█"),
};

TEST_F(KeyEchoTest, EveryOtherKeyBeepsOnceAndChangesNothing) {
    int bells = 0;
    for (const BeepingKey &key : beepingKeys) {
        SCOPED_TRACE(key.name);
        key.press(session);
        ASSERT_TRUE(session.waitForBells(bells + 1));
        session.settle(std::chrono::milliseconds(150));
        ++bells;
        EXPECT_EQ(session.bells(), bells);
        EXPECT_EQ(session.screen(), startScreen);
    }
    // The program is still there and still reads keys: nothing stopped or froze it.
    session.typeText("j");
    EXPECT_TRUE(session.waitForText(15, 1, "Print time+"));
}

TEST_F(KeyEchoTest, CharactersWithNoCodePageGlyphAreIgnored) {
    session.typeText("€中");
    session.typeText("k");
    ASSERT_TRUE(session.waitForText(15, 1, "Print date+"));
    session.settle();
    EXPECT_EQ(session.bells(), 0);
    EXPECT_EQ(session.screen().trimmed(15), "Print date+");
}

} // namespace
