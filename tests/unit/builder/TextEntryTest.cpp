#include "DesignerFixture.hpp"
#include "ScreenText.hpp"
#include "console/keyboard/Keys.hpp"

#include <gtest/gtest.h>

namespace {

using testing_support::textAt;
using testing_support::trimmedRow;

class TextEntryTest : public ::testing::Test, protected testing_support::DesignerFixture {
protected:
    // The answer is queued before W is pressed, because the question W opens reads it. A failed
    // assertion here leaves only this helper, and the calling test goes on.
    void enterText(const std::string &text) {
        terminal.typeText(text);
        terminal.type("\r");
        press("W");
        ASSERT_TRUE(terminal.scriptDone());
    }
    // nextPart is the index the next part will take, so the newest lies one below it. It starts at
    // 1, so call this only after an entry.
    const std::string &lastPart() const {
        return state().prompt.parts[static_cast<std::size_t>(state().prompt.nextPart - 1)];
    }
};

TEST_F(TextEntryTest, AsksOnRow1AndPutsTheInstructionBack) {
    const console::Screen startUp = screen();
    enterText("Hi");
    const console::Screen &asking = terminal.screensAtWaits().at(0);
    EXPECT_EQ(trimmedRow(asking, 1), "Enter text:");
    EXPECT_TRUE(asking.cursor().visible);
    // The question takes columns 1 to 11 and a blank follows it, so typing starts in column 13.
    EXPECT_EQ(asking.cursor().column, 13);
    for (int row = 1; row <= 14; ++row) {
        EXPECT_EQ(testing_support::rowText(screen(), row), testing_support::rowText(startUp, row))
            << row;
    }
    EXPECT_EQ(textAt(screen(), 15, 1, 5), "\"Hi\"+");
    EXPECT_EQ(lastPart(), "Hi");
    EXPECT_FALSE(screen().cursor().visible);
}

TEST_F(TextEntryTest, EmptyTextEchoesTwoQuotesAndStoresAnEmptyPart) {
    enterText("");
    EXPECT_EQ(textAt(screen(), 15, 1, 4), "\"\"+ ");
    // An empty text still uses up a place: nextPart goes from 1 to 2.
    EXPECT_EQ(state().prompt.nextPart, 2);
    EXPECT_EQ(lastPart(), "");
}

TEST_F(TextEntryTest, TextIsStoredExactlyAsTyped) {
    const std::string text = "$p$g \"quoted\" $e[1m";
    enterText(text);
    EXPECT_EQ(lastPart(), text);
    // The 3 stands for the two quotes and the plus sign, so these 19 characters echo over 22
    // columns.
    EXPECT_EQ(textAt(screen(), 15, 1, static_cast<int>(text.size()) + 3), "\"" + text + "\"+");
}

// DOS would take these as a redirection, a pipe or a variable in the batch file: they are
// saved as what prints them, and the echo shows them as typed.
TEST_F(TextEntryTest, RedirectionPipeAndPercentAreSavedAsWhatShowsThem) {
    struct TypedCase {
        std::string typed;
        std::string stored;
    };
    const TypedCase cases[] = {
        {"Ready>", "Ready$g"},
        {"<dir> | 50% %PATH%", "$ldir$g $b 50%% %%PATH%%"},
        {">>", "$g$g"},
        // Codes typed stay codes; a "$" with no letter after it shows as itself.
        {"$p$g cost$", "$p$g cost$$"},
        {"x$>y $$", "x$$$gy $$"},
        // A "$" before a "%" shows as itself, and the "%" is doubled: never a variable nor
        // the batch file's parameter.
        {"$%$p%", "$$%%$p%%"},
        {"$%1", "$$%%1"},
        // "/?" is never PROMPT's help switch.
        {"Help /? ", "Help /$z? "},
    };
    for (const TypedCase &typedCase : cases) {
        SCOPED_TRACE(typedCase.typed);
        testing_support::DesignerFixture fixture;
        fixture.terminal.typeText(typedCase.typed);
        fixture.terminal.type("\r");
        fixture.press("W");
        const auto &prompt = fixture.state().prompt;
        EXPECT_EQ(prompt.parts[static_cast<std::size_t>(prompt.nextPart - 1)], typedCase.stored);
        EXPECT_EQ(textAt(fixture.screen(), 15, 1, static_cast<int>(typedCase.typed.size()) + 3),
                  "\"" + typedCase.typed + "\"+");
    }
}

// FreeDOS reads a "%" once more as it shows the prompt (FreeCOM lib/prprompt.c,
// displayPrompt): one typed "%" is saved as four.
TEST(FreeDosTextEntryTest, APercentIsSavedAsFour) {
    testing_support::DesignerFixture fixture(dosprompt::freeDos);
    fixture.terminal.typeText("50% off");
    fixture.terminal.type("\r");
    fixture.press("W");
    EXPECT_EQ(fixture.state().prompt.parts[1], "50%%%% off");
    EXPECT_EQ(textAt(fixture.screen(), 15, 1, 10), "\"50% off\"+");
}

// FreeDOS stops the whole batch file at a line longer than it reads (FreeCOM shell/batch.c,
// "Line too long"): a part that would make the line longer is refused with a beep.
TEST(FreeDosTextEntryTest, APartThatWouldMakeTheLineTooLongIsRefused) {
    testing_support::DesignerFixture fixture(dosprompt::freeDos);
    const std::string sixtyEight(68, 'x');
    for (int entry = 0; entry < 3; ++entry) {
        fixture.terminal.typeText(sixtyEight);
        fixture.terminal.type("\r");
        fixture.press("W");
    }
    // "PROMPT " and 3 x 68: 211 characters; 42 more make the 253 FreeDOS reads.
    fixture.terminal.typeText(std::string(43, 'y'));
    fixture.terminal.type("\r");
    fixture.press("W");
    EXPECT_EQ(fixture.state().prompt.nextPart, 4);
    fixture.terminal.typeText(std::string(42, 'y'));
    fixture.terminal.type("\r");
    fixture.press("W");
    EXPECT_EQ(fixture.state().prompt.nextPart, 5);
    EXPECT_EQ(builder::promptLine(fixture.state().prompt).size(),
              dosprompt::freeDos.keptLineLength);
    fixture.press("T"); // Print path: two more
    EXPECT_EQ(fixture.state().prompt.nextPart, 5);
}

// DOSBox-X's batch reader drops every control character but escape, tab, bell and backspace
// from a line (src/shell/shell_batch.cpp, BatchFile::ReadLine): with --dos dosbox-x such a
// character, typed as a Ctrl-letter or pasted as its glyph, is refused at the key, as it could
// never show; the other DOSes keep it.
struct ControlCharacterCase {
    const char *name;
    const dosprompt::DosModel *dos;
    std::string part;
};

class ControlCharacterTextEntryTest : public ::testing::TestWithParam<ControlCharacterCase> {};

TEST_P(ControlCharacterTextEntryTest, IsKeptOnlyWhereTheDosShowsIt) {
    testing_support::DesignerFixture fixture(*GetParam().dos);
    fixture.terminal.type({"a", "\x01", console::glyphKey(1), console::glyphKey(0x15),
                           console::glyphKey(0x1b), console::glyphKey(7), "b", "\r"});
    fixture.press("W");
    ASSERT_TRUE(fixture.terminal.scriptDone());
    EXPECT_EQ(fixture.state().prompt.parts[1], GetParam().part);
}

// Split after \x07, so that the b is no hexadecimal digit of it.
const std::string keptEverywhere = std::string("a\x01\x01\x15\x1b\x07") + "b";

INSTANTIATE_TEST_SUITE_P(
    Doses, ControlCharacterTextEntryTest,
    ::testing::Values(ControlCharacterCase{"DosBoxX", &dosprompt::dosBoxX,
                                           std::string("a\x1b\x07") + "b"},
                      ControlCharacterCase{"MsDos", &dosprompt::msDos, keptEverywhere},
                      ControlCharacterCase{"FreeDos", &dosprompt::freeDos, keptEverywhere}),
    [](const ::testing::TestParamInfo<ControlCharacterCase> &info) { return info.param.name; });

// Typing starts in column 13, so 68 characters end exactly in column 80 and never touch row 2.
TEST_F(TextEntryTest, SixtyEightCharactersStayWholeAndRow2IsLeftAlone) {
    // Something on row 2 shows whether it was cleared.
    console.locate(2, 1);
    console.printText("marker");
    const std::string text(68, 'x');
    enterText(text);
    EXPECT_EQ(lastPart(), text);
    EXPECT_EQ(trimmedRow(screen(), 2), "marker");
    EXPECT_EQ(textAt(screen(), 15, 1, 71), "\"" + text + "\"+");
}

TEST_F(TextEntryTest, SixtyNineCharactersLoseTheLastAndClearRow2) {
    // The different last letter shows that the 69th character is the one dropped.
    enterText(std::string(68, 'y') + "z");
    EXPECT_EQ(lastPart(), std::string(68, 'y'));
    EXPECT_EQ(trimmedRow(screen(), 2), "");
}

TEST_F(TextEntryTest, EchoMovesToTheNextRowWhenSeventyOneColumnsAreNotLeft) {
    press("C"); // 12 columns used on row 15: 71 more do not fit
    enterText(std::string(68, 'q'));
    EXPECT_EQ(textAt(screen(), 16, 1, 3), "\"qq");
    // The echo took columns 1 to 71 of row 16.
    EXPECT_EQ(state().strip.echoColumn, 72);
}

TEST_F(TextEntryTest, MenuRowsBlankedAgainWhileEditingAreRepaired) {
    const console::Screen startUp = screen();
    // From column 13, 160 characters fill row 1 with 68, row 2 with 80 and reach column 12 of row
    // 3. The Escape that follows discards them, and the same question then takes "short".
    terminal.typeText(std::string(160, 'm'));
    terminal.type(console::ordinaryKey(27));
    enterText("short");
    for (int row = 1; row <= 13; ++row) {
        EXPECT_EQ(testing_support::rowText(screen(), row), testing_support::rowText(startUp, row))
            << row;
    }
    EXPECT_EQ(lastPart(), "short");
}

TEST_F(TextEntryTest, SecondEntryKeepsTheFirstPart) {
    enterText("one");
    enterText("two");
    EXPECT_EQ(state().prompt.parts[1], "one");
    EXPECT_EQ(state().prompt.parts[2], "two");
}

TEST_F(TextEntryTest, LongLineEchoOverTheMenuIsRepaired) {
    const console::Screen startUp = screen();
    // 150 characters from column 13 end in column 2 of row 3; only the first 68 are stored.
    enterText(std::string(150, 'm'));
    EXPECT_EQ(testing_support::rowText(screen(), 3), testing_support::rowText(startUp, 3));
    EXPECT_EQ(testing_support::rowText(screen(), 4), testing_support::rowText(startUp, 4));
    EXPECT_EQ(lastPart(), std::string(68, 'm'));

    // 255 characters reach further, to column 27 of row 4.
    enterText(std::string(255, 'n'));
    for (int row = 1; row <= 13; ++row) {
        EXPECT_EQ(testing_support::rowText(screen(), row), testing_support::rowText(startUp, row))
            << row;
    }
}

} // namespace
