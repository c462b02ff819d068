/*
 * Pins down what a designer shows and holds as soon as it exists, before a key is pressed. Each
 * test gets a fixture of its own, so none depends on another: the first compares the whole screen
 * with a stored picture, the second reads the starting state, and the last redraws the menu and
 * expects no row to change.
 */
#include "DesignerFixture.hpp"
#include "ExpectedScreens.hpp"
#include "ScreenText.hpp"

#include <gtest/gtest.h>

namespace {

using testing_support::DesignerFixture;

class StartUpTest : public ::testing::Test, protected DesignerFixture {};

TEST_F(StartUpTest, ScreenIsTheMenuOnRedWithTheBannerBelow) {
    // The start screen the end-to-end tests see on a terminal, glyph for glyph.
    EXPECT_EQ(testing_support::glyphRows(screen()),
              testing_support::glyphRows(testing_support::expectedScreen("start-screen.txt")));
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
    // Parts count from 1: the first text entered goes to parts[1] and moves nextPart to 2.
    EXPECT_EQ(state().prompt.nextPart, 1);
    EXPECT_EQ(state().strip.echoRow, 15);
    EXPECT_EQ(state().strip.echoColumn, 1);
    EXPECT_EQ(state().catalogue.colourNames[4], "Yellow");
    // The trailing blanks count: they pad the name to the six characters of "Yellow".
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
