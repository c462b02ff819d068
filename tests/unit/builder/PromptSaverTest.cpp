/*
 * Plays the end of a session, from X at the menu to the closing screen or the fatal report, and
 * checks the files written byte by byte and the screens shown on the way. X asks whether to make a
 * new file or add to AUTOEXEC.BAT, takes a name if needed, writes the line and waits for a last
 * key. All of this runs inside one press, so each test queues its answers first, in the order they
 * will be read. Tests that go through several cases build a new fixture for each, as a session can
 * end only once.
 */
#include "DesignerFixture.hpp"
#include "ScreenText.hpp"
#include "console/keyboard/PcKeys.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::Bytes;
using testing_support::bytesOf;
using testing_support::exitOf;
using testing_support::inWholeRecords;
using testing_support::textAt;
using testing_support::trimmedRow;

// 32 characters and 48 blanks make the full 80 columns, as this row is compared untrimmed.
const std::string questionFirstLine = "Hit 'P' for a new PROMPT file or" + std::string(48, ' ');
const std::string questionSecondLine = "any other key to add this to your AUTOEXEC.BAT file";

class PromptSaverTest : public ::testing::Test, protected testing_support::DesignerFixture {
protected:
    // Chooses the letters, presses X and lets the program run to its end.
    console::ProgramExit save(std::string_view letters) {
        press(letters);
        return exitOf(console, [&] { press("X"); });
    }
    // Waits are counted from 0 over the whole session: the question comes first, then the name
    // field or the closing screen.
    const console::Screen &atWait(std::size_t index) const {
        return terminal.screensAtWaits().at(index);
    }
};

TEST_F(PromptSaverTest, NothingChosenEndsAtOnceTouchingNoFile) {
    const auto exit = exitOf(console, [&] { press("x"); });
    EXPECT_EQ(exit.status(), console::exitNormal);
    EXPECT_TRUE(fileSystem.log().empty());
    // Without a part there is no question and no closing screen, so no key is needed to end.
    EXPECT_EQ(terminal.waits(), 0);
}

TEST_F(PromptSaverTest, NewFileHoldsThePromptLineEndOfFileAndFiller) {
    terminal.type("P");
    terminal.typeText("test.bat\r");
    terminal.type("q");
    const auto exit = save("TO");
    EXPECT_EQ(exit.status(), console::exitNormal);
    ASSERT_TRUE(fileSystem.hasFile("/TEST.BAT"));
    // The line has 11 bytes and the 1A makes 12, so 116 bytes of filler complete the record of
    // 128. There is no line end before the 1A.
    EXPECT_EQ(fileSystem.bytes("/TEST.BAT"), inWholeRecords(bytesOf("PROMPT $p$g\x1A")));
    EXPECT_EQ(fileSystem.bytes("/TEST.BAT").size(), 128u);
    EXPECT_FALSE(fileSystem.hasFile("/AUTOEXEC.BAT"));
}

// FreeDOS's batch reader reads up to the line feed, a 1A being any other byte (FreeCOM
// shell/batch.c, getbline): the line ends before the 1A, so that the 1A is not in the prompt.
TEST(FreeDosPromptSaverTest, TheLineEndsBeforeTheEndOfFileByte) {
    // A fixture of its own, because the DOS it stands for is chosen when it is built and the class
    // above uses the default.
    testing_support::DesignerFixture fixture(dosprompt::freeDos);
    fixture.terminal.type("P");
    fixture.terminal.typeText("test.bat\r");
    fixture.terminal.type("q");
    fixture.press("TO");
    exitOf(fixture.console, [&] { fixture.press("X"); });
    EXPECT_EQ(fixture.fileSystem.bytes("/TEST.BAT"),
              inWholeRecords(bytesOf("PROMPT $p$g\r\n\x1A")));
}

TEST_F(PromptSaverTest, QuestionScrollsTheScreenOneRow) {
    terminal.type("\r");
    terminal.type("q");
    save("T");
    const console::Screen &question = atWait(0);
    // The two question rows push the menu up by one: the strip goes from row 15 to 14, while row
    // 25, outside the scrolled part, keeps its text.
    EXPECT_EQ(trimmedRow(question, 1), "");
    EXPECT_EQ(textAt(question, 2, 6, 29), "A -- Save cursor position    ");
    EXPECT_EQ(textAt(question, 14, 1, 11), "Print path+");
    EXPECT_EQ(testing_support::rowText(question, 23), questionFirstLine);
    EXPECT_EQ(trimmedRow(question, 24), questionSecondLine);
    EXPECT_EQ(textAt(question, 25, 2, 3), "KTV");
    EXPECT_TRUE(
        testing_support::rowsHaveColours(question, 23, 24, console::brightWhite, console::red));
    EXPECT_FALSE(question.cursor().visible);
}

TEST_F(PromptSaverTest, NewFileBranchScrollsAgainAndAsksOnABlueBottomRow) {
    terminal.type("p");
    terminal.typeText("A.BAT\r");
    terminal.type("q");
    save("T");
    // The second wait, the first one in the name field. The question has moved up one more row,
    // from 23 and 24 to 22 and 23.
    const console::Screen &asking = atWait(1);
    EXPECT_EQ(testing_support::rowText(asking, 22), questionFirstLine);
    EXPECT_EQ(trimmedRow(asking, 23), questionSecondLine);
    EXPECT_EQ(trimmedRow(asking, 24), "");
    EXPECT_TRUE(
        testing_support::rowsHaveColours(asking, 24, 24, console::brightWhite, console::blue));
    EXPECT_EQ(textAt(asking, 25, 1, 19), "Enter file name -> ");
    EXPECT_EQ(asking.cell(25, 1).background, console::blue);
    // Both ends of row 25 are checked, to show that the blue covers the whole row and not just the
    // prompt's words.
    EXPECT_EQ(asking.cell(25, 80).background, console::blue);
    EXPECT_TRUE(asking.cursor().visible);
    EXPECT_EQ(asking.cursor().row, 25);
    // The prompt with its closing blank takes 19 columns, so typing starts in column 20.
    EXPECT_EQ(asking.cursor().column, 20);
    EXPECT_TRUE(fileSystem.hasFile("/A.BAT"));
}

TEST_F(PromptSaverTest, AnyOtherKeyAppendsToAutoexec) {
    const std::vector<console::KeyText> answers = {
        "\r", "\x1b", "7", console::extendedKey(59), console::extendedKey(72), "\x03"};
    for (const auto &answer : answers) {
        // A new file system for each answer; with a shared one the second answer would add to the
        // first one's AUTOEXEC.BAT.
        DesignerFixture f;
        f.terminal.type(answer);
        f.terminal.type("q");
        f.press("TO");
        const auto exit = exitOf(f.console, [&] { f.press("X"); });
        EXPECT_EQ(exit.status(), console::exitNormal);
        ASSERT_TRUE(f.fileSystem.hasFile("/AUTOEXEC.BAT")) << int(answer[0]);
        // Adding to a file that does not exist creates it, and the line of three blanks is written
        // before the prompt even then.
        EXPECT_EQ(f.fileSystem.bytes("/AUTOEXEC.BAT"),
                  inWholeRecords(bytesOf("   \r\nPROMPT $p$g\x1A")));
        EXPECT_TRUE(f.state().fileName.empty());
    }
}

// A mouse click or a report the terminal sends by itself is no answer: it beeps, and the
// question waits on for a key.
TEST_F(PromptSaverTest, WhatThePcHasNoKeyForIsNoAnswer) {
    // Neither of these may count as "any other key": the P after them must still be the answer,
    // and so no AUTOEXEC.BAT is made.
    terminal.type(console::keyWithoutPcCode());
    terminal.type(console::keyWithoutPcCode());
    terminal.type("P");
    terminal.typeText("new.bat\r");
    terminal.type("q");
    const auto exit = save("T");
    EXPECT_EQ(exit.status(), console::exitNormal);
    EXPECT_FALSE(fileSystem.hasFile("/AUTOEXEC.BAT"));
    EXPECT_EQ(fileSystem.bytes("/NEW.BAT"), inWholeRecords(bytesOf("PROMPT $p\x1A")));
    EXPECT_FALSE(terminal.tones().empty());
}

TEST_F(PromptSaverTest, AppendsAfterTheTextOfAnExistingAutoexec) {
    // One 8-character line, its line end and 1A: 11 bytes.
    fileSystem.addFile("/AUTOEXEC.BAT", bytesOf("ECHO OFF\r\n\x1A"));
    terminal.type("n");
    terminal.type("q");
    save("TO");
    // The new text starts where the old 1A stood, since a reader that stops at that byte would not
    // get to anything after it. 10 + 5 + 11 + 1 = 27 bytes are then filled up to one record.
    EXPECT_EQ(fileSystem.bytes("/AUTOEXEC.BAT"),
              inWholeRecords(bytesOf("ECHO OFF\r\n   \r\nPROMPT $p$g\x1A")));
    EXPECT_EQ(fileSystem.bytes("/AUTOEXEC.BAT").size(), 128u);
}

TEST_F(PromptSaverTest, PartsAreWrittenInOrderWithoutSeparators) {
    terminal.type({"a", "k", "."});  // the colour chooser's keys
    terminal.typeText("$_ \"x\"\r"); // the text entry's line
    terminal.type("\r");             // the answer: AUTOEXEC.BAT
    terminal.type("q");
    // V takes the first three keys and W the typed line, so the queue must follow the order of
    // these letters. A gives "$e[s" and L gives "$$".
    save("AVWL");
    EXPECT_EQ(fileSystem.bytes("/AUTOEXEC.BAT"),
              inWholeRecords(bytesOf("   \r\nPROMPT $e[s$e[30;40m$_ \"x\"$$\x1A")));
}

TEST_F(PromptSaverTest, LongPromptGetsNoLineEndAndFillsWholeRecords) {
    struct Case {
        int parts;
        std::size_t length;
    };
    // "PROMPT " is 7 bytes; each "$t" part 2: 60 parts make 127 bytes before the 1A.
    for (const Case &c : {Case{60, 128}, Case{61, 256}}) {
        DesignerFixture f;
        f.terminal.type("P");
        f.terminal.typeText("LONG\r");
        f.terminal.type("q");
        f.press(std::string(static_cast<std::size_t>(c.parts), 'J'));
        exitOf(f.console, [&] { f.press("X"); });
        const Bytes &bytes = f.fileSystem.bytes("/LONG");
        EXPECT_EQ(bytes.size(), c.length);
        EXPECT_EQ(bytes[7 + 2 * static_cast<std::size_t>(c.parts)], 0x1A);
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 0);
    }
}

TEST_F(PromptSaverTest, NameFieldRulesDecideTheFileName) {
    struct Case {
        const char *typed;
        const char *fileName;
        const char *hostPath;
    };
    // Blanks around a name and quotes enclosing it are dropped. A comma makes the entry invalid,
    // so the third case types a second name after it.
    for (const Case &c : {Case{"  spaced.bat  \r", "spaced.bat", "/SPACED.BAT"},
                          Case{"\"quoted.bat\"\r", "quoted.bat", "/QUOTED.BAT"},
                          Case{"a,b\rgood.bat\r", "good.bat", "/GOOD.BAT"}}) {
        DesignerFixture f;
        f.terminal.type("P");
        f.terminal.typeText(c.typed);
        f.terminal.type("q");
        f.press("T");
        exitOf(f.console, [&] { f.press("X"); });
        // The name keeps the case it was typed in; only the file on the host is in capitals.
        EXPECT_EQ(f.state().fileName, c.fileName);
        EXPECT_TRUE(f.fileSystem.hasFile(c.hostPath)) << c.hostPath;
    }
}

TEST_F(PromptSaverTest, CommaBringsRedoAndThePromptAgainOnRow24) {
    terminal.type("P");
    terminal.typeText("one,two\r");
    terminal.typeText("ok\r");
    terminal.type("q");
    save("T");
    const auto &waits = terminal.screensAtWaits();
    // Looks for the first wait with the prompt on row 24 instead of counting the waits up to it.
    const auto again = std::find_if(waits.begin(), waits.end(), [](const console::Screen &s) {
        return trimmedRow(s, 24).starts_with("Enter file name ->");
    });
    // Must stop the test when nothing was found, as the lines below dereference the iterator.
    ASSERT_NE(again, waits.end());
    // The refused entry stays on row 25 with the message after it, while the new prompt, and the
    // cursor with it, is on row 24.
    EXPECT_EQ(trimmedRow(*again, 25), "Enter file name -> one,two?Redo from start");
    EXPECT_EQ(again->cursor().row, 24);
    EXPECT_EQ(again->cursor().column, 20);
    EXPECT_EQ(state().fileName, "ok");
}

TEST_F(PromptSaverTest, ClosingScreenShowsTheTypedName) {
    terminal.type("P");
    terminal.typeText("\"my.bat\"\r");
    terminal.type("q");
    save("T");
    const auto &waits = terminal.screensAtWaits();
    EXPECT_EQ(trimmedRow(waits.back(), 16), std::string(34, ' ') + "my.bat");
}

TEST_F(PromptSaverTest, UnusableNameEndsWithTheReportOnRow22) {
    terminal.type("P");
    // CON is a DOS device and not a file name. No key is queued for a closing screen, because the
    // report ends the program.
    terminal.typeText("CON\r");
    const auto exit = save("T");
    EXPECT_EQ(exit.status(), console::exitAfterError);
    // The screen has to stay after the program ends, or the report on it could not be read.
    EXPECT_EQ(exit.finalScreen(), console::FinalScreen::keep);
    EXPECT_TRUE(trimmedRow(screen(), 22).starts_with("Bad file number at address "));
    EXPECT_EQ(screen().cell(22, 1).background, console::red);
    EXPECT_EQ(screen().cursor().row, 24);
    EXPECT_EQ(screen().cursor().column, 1);
    EXPECT_TRUE(fileSystem.filePaths().empty());
}

TEST_F(PromptSaverTest, ExistingFileIsReplaced) {
    // 300 bytes are longer than the single record written over them, so the comparison would show
    // any old bytes left at the end.
    fileSystem.addFile("/OLD.BAT", Bytes(300, 'z'));
    terminal.type("P");
    terminal.typeText("old.bat\r");
    terminal.type("q");
    save("T");
    EXPECT_EQ(fileSystem.bytes("/OLD.BAT"), inWholeRecords(bytesOf("PROMPT $p\x1A")));
}

} // namespace
