#include "DesignerFixture.hpp"
#include "ScreenText.hpp"

#include <gtest/gtest.h>

namespace {

using testing_support::DesignerFixture;

class StartUpTest : public ::testing::Test, protected DesignerFixture {};

const char *const startScreen[25] = {
    "        Enter a letter, or hit 'W' for text, or hit 'X' to save & quit",
    "",
    "     A -- Save cursor position              L -- Print $ (why would you?)",
    "     B -- Restore cursor position           M -- Print version",
    "     C -- Home cursor                       N -- Print default drive",
    "     D -- Clear screen                      O -- Print >",
    "     E -- Clear line                        P -- Print <",
    "     F -- Move cursor up one                Q -- Print a bar (|)",
    "     G -- Move cursor down one              R -- Print =",
    "     H -- Move cursor right one             S -- Erase previous character",
    "     I -- Move cursor left one              T -- Print path",
    "     J -- Print time                        U -- CR+LF (carriage return)",
    "     K -- Print date                        V -- Change colors",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    " KTV                            MARBLEHOLLOWS                              1985",
};

TEST_F(StartUpTest, ScreenIsTheMenuOnRedWithTheBannerBelow) {
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(testing_support::trimmedRow(screen(), row), startScreen[row - 1])
            << "row " << row;
    }
    EXPECT_EQ(testing_support::rowText(screen(), 25).size(), 80u);
    EXPECT_TRUE(
        testing_support::rowsHaveColours(screen(), 1, 23, console::brightWhite, console::red));
    EXPECT_TRUE(testing_support::rowsHaveColours(screen(), 24, 25, console::black, console::white));
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            EXPECT_FALSE(screen().cell(row, column).blink);
        }
    }
    EXPECT_FALSE(screen().cursor().visible);
    EXPECT_EQ(screen().colours(),
              (console::Colours{console::brightWhite, console::red, false, console::blue}));
}

TEST_F(StartUpTest, StateStartsEmpty) {
    EXPECT_EQ(state().prompt.nextPart, 1);
    EXPECT_EQ(state().strip.echoRow, 15);
    EXPECT_EQ(state().strip.echoColumn, 1);
    EXPECT_EQ(state().catalogue.colourNames[4], "Yellow");
    EXPECT_EQ(state().catalogue.colourNames[2], "Red   ");
}

TEST_F(StartUpTest, MenuDrawnTwiceIsTheSame) {
    const console::Screen before = screen();
    builder::DesignerState copy = designer.state();
    builder::drawMenuPanel(copy);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(testing_support::rowText(screen(), row), testing_support::rowText(before, row));
    }
}

} // namespace
