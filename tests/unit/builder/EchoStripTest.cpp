/*
 * Presses menu letters and follows where their echoes land on rows 15 to 24. An echo is the
 * entry's text and a plus sign, and it is never split: if the rest of the row is too short it goes
 * to the next row, and if row 24 is too short the strip is cleared and starts again at row 15. The
 * tests compare the screen with the row and column kept in the state, which say where the next
 * echo would start.
 */
#include "DesignerFixture.hpp"
#include "ScreenText.hpp"

#include <gtest/gtest.h>

namespace {

using testing_support::textAt;
using testing_support::trimmedRow;

class EchoStripTest : public ::testing::Test, protected testing_support::DesignerFixture {
protected:
    int echoRow() const { return state().strip.echoRow; }
    // The value 81 means the row is exactly full; the move to the next row waits until another
    // echo comes.
    int echoColumn() const { return state().strip.echoColumn; }
};

TEST_F(EchoStripTest, WorkedExampleWrapsAWholeEchoToTheNextRow) {
    press("A");
    EXPECT_EQ(textAt(screen(), 15, 1, 21), "Save cursor position+");
    EXPECT_EQ(echoColumn(), 22);
    press("B");
    EXPECT_EQ(textAt(screen(), 15, 22, 24), "Restore cursor position+");
    EXPECT_EQ(echoColumn(), 46);
    press("L");
    EXPECT_EQ(textAt(screen(), 15, 46, 25), "Print $ (why would you?)+");
    EXPECT_EQ(echoColumn(), 71);
    // From column 71 only 10 columns are left, too few for 25 characters, so the echo starts row
    // 16 and leaves the column at 26.
    press("S");
    EXPECT_EQ(trimmedRow(screen(), 15).size(), 70u) << "nothing split onto row 15's end";
    EXPECT_EQ(textAt(screen(), 16, 1, 25), "Erase previous character+");
    EXPECT_EQ(echoRow(), 16);
    EXPECT_EQ(echoColumn(), 26);
    EXPECT_EQ(screen().cell(16, 1).foreground, console::brightWhite);
    EXPECT_EQ(screen().cell(16, 1).background, console::red);
}

// H, L, S and O echo 22 + 25 + 25 + 8 = 80 characters: exactly one full row.
constexpr const char *fullRow = "HLSO";

TEST_F(EchoStripTest, EchoEndingInColumn80StaysOnItsRowAndTheNextStartsANewOne) {
    press(fullRow);
    EXPECT_EQ(screen().cell(15, 80).character, '+');
    EXPECT_EQ(echoRow(), 15);
    EXPECT_EQ(echoColumn(), 81);
    press("O");
    EXPECT_EQ(textAt(screen(), 16, 1, 8), "Print >+");
}

TEST_F(EchoStripTest, EchoEndingInColumn80OfRow24DoesNotScroll) {
    for (int row = 15; row <= 24; ++row) {
        press(fullRow);
    }
    EXPECT_EQ(echoRow(), 24);
    EXPECT_EQ(echoColumn(), 81);
    EXPECT_EQ(screen().cell(24, 80).character, '+');
    EXPECT_EQ(trimmedRow(screen(), 1).substr(8, 5), "Enter") << "menu did not scroll";
    EXPECT_EQ(textAt(screen(), 15, 1, 5), "Move ");
    EXPECT_EQ(screen().cursor().row, 24);

    // Row 24 is full, so this echo clears the strip before it is written on row 15.
    press("T");
    EXPECT_EQ(textAt(screen(), 15, 1, 11), "Print path+");
    EXPECT_EQ(trimmedRow(screen(), 16), "");
    EXPECT_EQ(trimmedRow(screen(), 24), std::string(79, ' ') + "+")
        << "the clearing leaves column 80 of row 24 alone";
}

TEST_F(EchoStripTest, FullStripIsBlankedAndStartsAgainAtRow15) {
    // Three 21-character echoes fit on a row; 30 of them fill rows 15 to 24.
    for (int i = 0; i < 30; ++i) {
        // Three echoes end in column 63. The 17 columns left cannot take a fourth, so each row
        // holds three and column 80 is never written.
        press("A");
    }
    EXPECT_EQ(echoRow(), 24);
    EXPECT_EQ(textAt(screen(), 24, 43, 21), "Save cursor position+");
    EXPECT_EQ(screen().cell(24, 80).background, console::white) << "not yet written";
    // These 11 characters fill columns 64 to 74. The next echo needs 24 columns and finds 6, which
    // forces the clearing.
    press("K");
    EXPECT_EQ(echoRow(), 24) << "Print date+ still fits on row 24";
    press("B");
    EXPECT_EQ(echoRow(), 15);
    EXPECT_EQ(echoColumn(), 25);
    EXPECT_EQ(textAt(screen(), 15, 1, 24), "Restore cursor position+");
    for (int row = 16; row <= 24; ++row) {
        EXPECT_EQ(trimmedRow(screen(), row), "") << row;
    }
    EXPECT_TRUE(
        testing_support::rowsHaveColours(screen(), 15, 23, console::brightWhite, console::red));
    for (int column = 1; column <= 79; ++column) {
        EXPECT_EQ(screen().cell(24, column).background, console::red) << column;
    }
    // The clearing stops at column 79 of row 24, so this cell still has the colours it had before
    // any echo.
    EXPECT_EQ(screen().cell(24, 80).background, console::white);
    EXPECT_EQ(screen().cell(24, 80).foreground, console::black);
    EXPECT_EQ(trimmedRow(screen(), 25).substr(0, 4), " KTV");
    // 30 parts from A, one from K and one from B, counted from index 1, make 33 the next free one.
    EXPECT_EQ(state().prompt.nextPart, 33) << "clearing the strip keeps every part";
}

} // namespace
