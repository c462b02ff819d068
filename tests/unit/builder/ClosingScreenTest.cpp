/*
 * Tests the closing screen through a console with scripted keys: what it shows, in which colours,
 * where the file name goes and how the program ends. Each run goes through exitOf, which carries
 * out the ending and so leaves the console's own screen cleared. What the user saw is therefore
 * read from the copy that the terminal kept when the program waited for a key.
 */
#include "builder/ClosingScreen.hpp"
#include "DesignerFixture.hpp"
#include "ScreenText.hpp"

#include <gtest/gtest.h>

namespace {

using testing_support::exitOf;
using testing_support::textAt;
using testing_support::trimmedRow;

class ClosingScreenTest : public ::testing::Test, protected testing_support::DesignerFixture {
protected:
    // Runs the closing screen for the name; gives the screen shown while it waited for the key.
    console::Screen closeWith(const std::string &fileName, const console::KeyText &key = "q") {
        // A copy, so the name set here does not reach the designer's own state.
        builder::DesignerState closing = state();
        closing.fileName = fileName;
        terminal.type(key);
        exit_ = exitOf(console, [&] { builder::runClosingScreen(closing); });
        // The first wait is the one for the closing key. Later calls on the same terminal would
        // still get this first screen, so a test can use closeWith for one name only.
        return terminal.screensAtWaits().at(0);
    }
    // Empty until closeWith has run.
    std::optional<console::ProgramExit> exit_;
};

bool colouredAs(const console::Screen &screen, int row, int first, int last, int foreground) {
    for (int column = first; column <= last; ++column) {
        const console::Cell &cell = screen.cell(row, column);
        if (cell.foreground != foreground || cell.background != console::black) {
            return false;
        }
    }
    return true;
}

TEST_F(ClosingScreenTest, ShowsTheReminderInItsColours) {
    const console::Screen shown = closeWith("TEST.BAT");
    EXPECT_EQ(trimmedRow(shown, 2), "    *** Important ***  Your CONFIG.SYS file must include "
                                    "DEVICE=ANSI.SYS  ***");
    EXPECT_TRUE(colouredAs(shown, 2, 5, 21, console::red));
    EXPECT_TRUE(colouredAs(shown, 2, 23, 77, console::lightRed));
    EXPECT_EQ(trimmedRow(shown, 8),
              std::string(16, ' ') + "Press any key to return to DOS to execute your file");
    // The row is checked in three runs because DOS, in columns 44 to 46, has its own colour; the
    // blanks in columns 43 and 47 are left out.
    EXPECT_TRUE(colouredAs(shown, 8, 17, 42, console::yellow));
    EXPECT_TRUE(colouredAs(shown, 8, 44, 46, console::lightBlue));
    EXPECT_TRUE(colouredAs(shown, 8, 48, 67, console::yellow));
    EXPECT_EQ(trimmedRow(shown, 12), std::string(31, ' ') + "Your filename was");
    EXPECT_EQ(trimmedRow(shown, 16), std::string(34, ' ') + "TEST.BAT");
    // After 34 blanks the eight characters of the name fill columns 35 to 42.
    EXPECT_TRUE(colouredAs(shown, 16, 35, 42, console::lightGreen));
    EXPECT_EQ(testing_support::rowText(shown, 25).substr(0, 71), builder::creditLine());
    EXPECT_TRUE(colouredAs(shown, 25, 1, 71, console::lightCyan));
    EXPECT_EQ(shown.colours().border, console::black);
    EXPECT_FALSE(shown.cursor().visible);
    // Rows without text must still carry the colours, yellow on black over all 80 columns.
    for (const int row : {1, 3, 7, 9, 11, 13, 15, 17, 24}) {
        EXPECT_EQ(trimmedRow(shown, row), "") << row;
        EXPECT_TRUE(colouredAs(shown, row, 1, 80, console::yellow));
    }
}

TEST_F(ClosingScreenTest, EndsWithStatusZeroAndTheScreenCleared) {
    // An extended key, to show that the closing key need not be a character.
    closeWith("", console::extendedKey(72));
    EXPECT_EQ(exit_->status(), console::exitNormal);
    EXPECT_EQ(exit_->finalScreen(), console::FinalScreen::handBack);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(trimmedRow(screen(), row), "") << row;
    }
}

TEST_F(ClosingScreenTest, EmptyNameLeavesRows13To24Empty) {
    const console::Screen shown = closeWith("");
    for (int row = 13; row <= 24; ++row) {
        EXPECT_EQ(trimmedRow(shown, row), "") << row;
    }
}

TEST_F(ClosingScreenTest, NameOf46FitsRow16AndOf47StartsRow17) {
    // From column 35, 46 characters end exactly in column 80. One more would need column 81, so a
    // name of 47 moves whole to the start of row 17.
    const console::Screen fits = closeWith(std::string(46, 'N'));
    EXPECT_EQ(textAt(fits, 16, 35, 46), std::string(46, 'N'));
    EXPECT_EQ(trimmedRow(fits, 17), "");

    // A second fixture gives a fresh terminal, whose first recorded wait belongs to the longer
    // name.
    DesignerFixture longer;
    builder::DesignerState closing = longer.state();
    closing.fileName = std::string(47, 'M');
    longer.terminal.type("q");
    exitOf(longer.console, [&] { builder::runClosingScreen(closing); });
    const console::Screen &shown = longer.terminal.screensAtWaits().at(0);
    EXPECT_EQ(trimmedRow(shown, 16), "");
    EXPECT_EQ(trimmedRow(shown, 17), std::string(47, 'M'));
}

TEST_F(ClosingScreenTest, KeyTypedAheadEndsAtOnce) {
    builder::DesignerState closing = state();
    terminal.typeAhead("\x03");
    const auto exit = exitOf(console, [&] { builder::runClosingScreen(closing); });
    EXPECT_EQ(exit.status(), console::exitNormal);
    // The waiting key is taken without any wait, so no screen is recorded and closeWith could not
    // be used here.
    EXPECT_EQ(terminal.waits(), 0);
}

// The file is saved by then: the break key is any key, also typed ahead.
TEST_F(ClosingScreenTest, BreakKeyIsAnyKeyAndEndsNormally) {
    for (const bool typedAhead : {false, true}) {
        SCOPED_TRACE(typedAhead ? "typed ahead" : "typed while waiting");
        // A new fixture for each round, since the round before has already ended its console.
        DesignerFixture f;
        builder::DesignerState closing = f.state();
        closing.fileName = "TEST.BAT";
        if (typedAhead) {
            f.terminal.typeAheadBreak();
        } else {
            f.terminal.typeBreak();
        }
        const auto exit = exitOf(f.console, [&] { builder::runClosingScreen(closing); });
        EXPECT_EQ(exit.status(), console::exitNormal);
        EXPECT_EQ(exit.finalScreen(), console::FinalScreen::handBack);
        // Shows that the break was really taken from the terminal, and that the program did not
        // end without reading it.
        EXPECT_TRUE(f.terminal.scriptDone());
        for (int row = 1; row <= console::screenRows; ++row) {
            EXPECT_EQ(trimmedRow(f.screen(), row), "") << row;
        }
    }
}

TEST(CreditLineTest, IsExactly71CharactersNamingTheProgram) {
    EXPECT_EQ(builder::creditLine().size(), 71u);
    EXPECT_TRUE(builder::creditLine().starts_with("prompt-designer "));
}

} // namespace
