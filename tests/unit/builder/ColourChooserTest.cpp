/*
 * Runs the colour chooser as a user reaches it, with V at the designer's menu, and checks the
 * escape sequence it stores, the screens it shows and the beeps for keys it refuses. The keys are
 * queued before V is pressed, since that press returns only once the chooser is over; the tests
 * then look back at the screens the terminal kept at its waits. The FreeDOS test first fills the
 * line with texts, to try the chooser right at the length limit.
 */
#include "builder/ColourChooser.hpp"
#include "DesignerFixture.hpp"
#include "ScreenText.hpp"

#include <gtest/gtest.h>

namespace {

using testing_support::textAt;
using testing_support::trimmedRow;

class ColourChooserTest : public ::testing::Test, protected testing_support::DesignerFixture {
protected:
    // Opens the chooser with the keys typed and gives back the part it stored.
    std::string choose(const std::vector<console::KeyText> &keys) {
        terminal.type(keys);
        // nextPart is the index the next part will take, so the part this run stores is found at
        // its old value.
        const int before = state().prompt.nextPart;
        press("V");
        EXPECT_EQ(state().prompt.nextPart, before + 1);
        EXPECT_TRUE(terminal.scriptDone()) << "every key, the acknowledgement too, was taken";
        return state().prompt.parts[before];
    }
    // Wait 0 shows the chooser before a key is taken, wait 1 the screen after the first key, and
    // so on; at() throws when there were fewer waits.
    const console::Screen &shownAtWait(std::size_t index) const {
        return terminal.screensAtWaits().at(index);
    }
};

TEST_F(ColourChooserTest, DrawsBothListsUnderTheTitleAndLeavesTheStripAlone) {
    choose({"a", "k", "z"});
    const console::Screen &chooser = shownAtWait(0);
    EXPECT_EQ(trimmedRow(chooser, 1),
              std::string(22, ' ') + "Enter a foreground & background color");
    // 22 blanks and 37 characters bring the title to column 59, so this is the first cell after
    // it.
    EXPECT_EQ(chooser.cell(1, 60).character, ' ');
    EXPECT_EQ(trimmedRow(chooser, 3),
              "        A -- Black  foreground                  K -- Black  background");
    EXPECT_EQ(trimmedRow(chooser, 6),
              "        D -- Yellow foreground                  N -- Yellow background");
    EXPECT_EQ(trimmedRow(chooser, 10),
              "        H -- White  foreground                  R -- White  background");
    // Rows 12 and 13 are where the choices and the request for a key appear later; before the
    // first key they are blank.
    for (const int row : {2, 11, 12, 13, 14}) {
        EXPECT_EQ(trimmedRow(chooser, row), "") << row;
    }
    EXPECT_EQ(textAt(chooser, 15, 1, 14), "Change colors+");
    EXPECT_EQ(textAt(chooser, 25, 2, 3), "KTV");
}

TEST_F(ColourChooserTest, LaterChoiceReplacesTheEarlierOneOnRow12) {
    // B stands for 31 and C for 32: the second foreground key replaces the first and the chooser
    // goes on. K adds 40, and x only acknowledges.
    EXPECT_EQ(choose({"B", "C", "K", "x"}), "$e[32;40m");
    EXPECT_EQ(textAt(shownAtWait(1), 12, 9, 20), " Foreground = Red   ");
    EXPECT_EQ(textAt(shownAtWait(2), 12, 9, 20), " Foreground = Green ");
    const console::Screen &complete = shownAtWait(3);
    EXPECT_EQ(textAt(complete, 12, 49, 20), " Background = Black ");
    EXPECT_EQ(textAt(complete, 13, 32, 13), "(Hit any key)");
}

TEST_F(ColourChooserTest, BackgroundFirstStillPutsTheForegroundFirst) {
    EXPECT_EQ(choose({"o", "h", "q"}), "$e[37;44m");
}

TEST_F(ColourChooserTest, RefusedKeysBeepAndChangeNothing) {
    // Keys just outside the ranges A to H and K to R, and codes that could be mistaken for a
    // letter: extendedKey(72) carries the number of 'H', and 0xc9 and 0xca are 'I' and 'J' plus
    // 128.
    const std::vector<console::KeyText> refused = {"I",
                                                   "j",
                                                   "S",
                                                   "z",
                                                   "0",
                                                   "@",
                                                   "\r",
                                                   "\x1b",
                                                   console::extendedKey(72),
                                                   "\x03",
                                                   console::extendedKey(0),
                                                   std::string(1, '\xc9'),
                                                   std::string(1, '\xca')};
    std::vector<console::KeyText> keys = refused;
    // Enter was refused as a colour above; here, with both colours chosen, it is taken as the
    // acknowledgement.
    keys.insert(keys.end(), {"e", "r", "\r"});
    // Typed by hand: each key after the beep of the one before has ended.
    terminal.setTypingInterval(console::beepTone.length);
    EXPECT_EQ(choose(keys), "$e[34;47m");
    for (std::size_t i = 1; i < refused.size(); ++i) {
        EXPECT_EQ(trimmedRow(shownAtWait(i), 12), "") << i;
    }
    // The tones are counted only after they have had time to play: 13 refused keys give 13, and
    // the three keys that were taken add none.
    letTonesPlay();
    EXPECT_EQ(terminal.tones().size(), refused.size());
}

TEST_F(ColourChooserTest, HighBitTwinsChooseLikeTheirLetters) {
    struct Case {
        int foregroundKey, backgroundKey;
        const char *part;
    };
    // Each number is a letter's code plus 128: 193 is 'A' (65), 203 is 'K' (75), 225 is 'a' (97)
    // and 235 is 'k' (107). The other pairs do the same for H and R, the last letters of the two
    // lists.
    for (const Case &c : {Case{193, 203, "$e[30;40m"}, Case{200, 210, "$e[37;47m"},
                          Case{225, 235, "$e[30;40m"}, Case{232, 242, "$e[37;47m"}}) {
        EXPECT_EQ(choose({console::ordinaryKey(static_cast<unsigned char>(c.foregroundKey)),
                          console::ordinaryKey(static_cast<unsigned char>(c.backgroundKey)), "."}),
                  c.part)
            << c.foregroundKey;
    }
}

TEST_F(ColourChooserTest, AcknowledgementTakesAnExtendedKeyAndTheMenuComesBack) {
    // A copy, not a reference, because the screen goes on changing while the chooser runs.
    const console::Screen startUp = screen();
    choose({"g", "m", console::extendedKey(59)});
    // Row 15 is left out because V adds its words to the strip there; it is checked separately
    // below.
    for (const int row : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 25}) {
        EXPECT_EQ(testing_support::rowText(screen(), row), testing_support::rowText(startUp, row))
            << row;
    }
    EXPECT_EQ(textAt(screen(), 15, 1, 15), "Change colors+ ");
    EXPECT_EQ(state().chosenColours.foregroundCode, 0);
    EXPECT_EQ(state().chosenColours.backgroundCode, 0);
}

TEST_F(ColourChooserTest, SecondRunStartsWithNothingChosen) {
    choose({"a", "k", "."});
    terminal.type({"b", "c", "l", "."});
    press("V");
    const auto &waits = terminal.screensAtWaits();
    // The second run waits once for each of its four keys, so its first wait is the fourth from
    // the end.
    const console::Screen &secondRunStart = waits.at(waits.size() - 4);
    EXPECT_EQ(trimmedRow(secondRunStart, 12), "");
    EXPECT_EQ(state().prompt.parts[2], "$e[32;41m");
    // The first run's 14 characters fill columns 1 to 14 of the strip, so the second run's start
    // in column 15.
    EXPECT_EQ(textAt(screen(), 15, 15, 14), "Change colors+");
}

} // namespace

namespace {

// FreeDOS stops the whole batch file at a line longer than it reads (FreeCOM shell/batch.c,
// "Line too long"): a colour part that would make the line longer is refused with a beep at
// once, as a menu entry or a typed text is, before the chooser opens.
class FreeDosColourTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FreeDosColourTest, AColourPartThatWouldMakeTheLineTooLongIsRefused) {
    testing_support::DesignerFixture fixture(dosprompt::freeDos);
    // "PROMPT " and the texts leave room for the nine characters of "$e[37;47m", or not.
    const std::size_t room = GetParam();
    std::size_t left = dosprompt::freeDos.keptLineLength - std::string_view("PROMPT ").size();
    // Adds texts of at most 68 characters until exactly the wanted room is left: 100 characters to
    // fill become one text of 68 and one of 32. The minimum keeps the last text from taking some
    // of that room.
    while (left > room) {
        const std::size_t length = std::min<std::size_t>(68, left - room);
        fixture.terminal.typeText(std::string(length, 'x'));
        fixture.terminal.type("\r");
        fixture.press("W");
        left -= length;
    }
    ASSERT_EQ(builder::promptLine(fixture.state().prompt).size() + room,
              dosprompt::freeDos.keptLineLength);
    const int before = fixture.state().prompt.nextPart;
    std::vector<std::string> rowsBefore;
    for (int row = 1; row <= 25; ++row) {
        rowsBefore.push_back(testing_support::rowText(fixture.screen(), row));
    }
    const std::size_t tonesBefore = fixture.terminal.tones().size();
    const bool fits = room >= 9;
    // Only a chooser that opens takes these keys; if the part is refused, nothing would read them.
    if (fits) {
        fixture.terminal.type({"h", "r", "x"});
    }
    fixture.press("V");
    EXPECT_EQ(fixture.state().prompt.nextPart, before + (fits ? 1 : 0));
    if (fits) {
        EXPECT_EQ(fixture.state().prompt.parts[before], "$e[37;47m");
        EXPECT_EQ(builder::promptLine(fixture.state().prompt).size(),
                  dosprompt::freeDos.keptLineLength);
    } else {
        EXPECT_EQ(fixture.terminal.tones().size(), tonesBefore + 1) << "one beep";
        // Nothing echoed, the menu still there.
        for (int row = 1; row <= 25; ++row) {
            EXPECT_EQ(testing_support::rowText(fixture.screen(), row), rowsBefore[row - 1]) << row;
        }
    }
}

// The two sides of the limit: with 9 the part ends exactly at it and is accepted, with 8 it is one
// character too long.
INSTANTIATE_TEST_SUITE_P(Room, FreeDosColourTest, ::testing::Values(9u, 8u));

} // namespace
