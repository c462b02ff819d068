/*
 * Checks how a screen of 25 rows and 80 columns, counted from 1, reacts to character codes: which
 * cell changes, where the cursor goes and when rows scroll. A table of cases places the cursor,
 * writes one code and compares the result. Separate tests cover scrolling, which moves rows 1 to
 * 24 and leaves row 25 alone, as well as clearing, colours and a write that stays in its row. They
 * start from a new Screen and rely on its blank cells.
 */
#include "console/screen/Screen.hpp"
#include "ScreenText.hpp"

#include <gtest/gtest.h>

namespace {

using console::Screen;
using testing_support::trimmedRow;

struct CharacterCase {
    const char *name;
    int row, column;
    std::uint8_t code;
    int expectRow, expectColumn;
    bool writesGlyph;
};

class CharacterRuleTest : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(CharacterRuleTest, MovesCursorAndWritesAsTheRuleSays) {
    const CharacterCase &c = GetParam();
    Screen screen;
    screen.moveCursor(c.row, c.column);
    const auto effect = screen.writeCharacter(c.code);
    EXPECT_EQ(effect,
              c.code == 7 ? console::CharacterEffect::bell : console::CharacterEffect::none);
    EXPECT_EQ(screen.cursor().row, c.expectRow);
    EXPECT_EQ(screen.cursor().column, c.expectColumn);
    // The starting cell is read, not the one under the cursor afterwards. Codes that write nothing
    // must leave it blank, and glyph 0 must be stored as 0, not as a blank.
    EXPECT_EQ(screen.cell(c.row, c.column).character, c.writesGlyph ? c.code : ' ');
}

// Tab stops lie eight columns apart, at 9, 17 and so on; from column 74 the next would be 81, past
// the row's end, so the cursor goes to column 1 of the next row. Moving right or left also crosses
// row ends, but left from row 1, column 1 stays put.
INSTANTIATE_TEST_SUITE_P(
    Codes, CharacterRuleTest,
    ::testing::Values(CharacterCase{"CarriageReturn", 5, 10, 13, 6, 1, false},
                      CharacterCase{"LineFeed", 5, 10, 10, 6, 1, false},
                      CharacterCase{"BellWritesNothing", 5, 10, 7, 5, 10, false},
                      CharacterCase{"RightMoves", 5, 10, 28, 5, 11, false},
                      CharacterCase{"RightAtRowEndSteps", 5, 80, 28, 6, 1, false},
                      CharacterCase{"LeftMoves", 5, 10, 29, 5, 9, false},
                      CharacterCase{"LeftAtColumnOneGoesUp", 5, 1, 29, 4, 80, false},
                      CharacterCase{"LeftAtHomeStays", 1, 1, 29, 1, 1, false},
                      CharacterCase{"TabFromOne", 3, 1, 9, 3, 9, false},
                      CharacterCase{"TabFromEight", 3, 8, 9, 3, 9, false},
                      CharacterCase{"TabFromNine", 3, 9, 9, 3, 17, false},
                      CharacterCase{"TabFromSeventyFour", 3, 74, 9, 4, 1, false},
                      CharacterCase{"GlyphAdvances", 3, 5, 'A', 3, 6, true},
                      CharacterCase{"GlyphZeroIsAGlyph", 3, 5, 0, 3, 6, true},
                      CharacterCase{"GlyphInLastColumnSteps", 3, 80, 219, 4, 1, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CharacterRuleTest, GlyphInLastCellOfRow24ScrollsItUp) {
    Screen screen;
    screen.moveCursor(24, 80);
    screen.writeCharacter('Z');
    // The glyph is stored before the scroll, so it ends up one row higher and the cursor waits on
    // the fresh row 24.
    EXPECT_EQ(screen.cell(23, 80).character, 'Z');
    EXPECT_EQ(screen.cell(24, 80).character, ' ');
    EXPECT_EQ(screen.cursor().row, 24);
    EXPECT_EQ(screen.cursor().column, 1);
}

TEST(CharacterRuleTest, FormFeedClearsTheScreen) {
    Screen screen;
    screen.moveCursor(10, 10);
    screen.writeCharacter('x');
    screen.writeCharacter(12);
    EXPECT_EQ(trimmedRow(screen, 10), "");
    EXPECT_EQ(screen.cursor(), (console::Cursor{1, 1, false, console::CursorShape::lowBar}));
}

TEST(ScrollTest, LineStepFromRow24Or25ScrollsRowsOneTo24Only) {
    for (const int fromRow : {24, 25}) {
        Screen screen;
        screen.moveCursor(1, 1);
        screen.writeCharacter('1');
        screen.moveCursor(2, 1);
        screen.writeCharacter('2');
        screen.moveCursor(25, 1);
        screen.writeCharacter('B');
        // Colours change after the text is written, so blue in row 24 can only come from the row
        // the scroll adds; the old row 24, now row 23, keeps its black.
        screen.setColours({console::brightWhite, console::blue, false, 0});
        screen.moveCursor(fromRow, 5);
        screen.lineStep();
        EXPECT_EQ(trimmedRow(screen, 1), "2") << fromRow;
        EXPECT_EQ(trimmedRow(screen, 25), "B") << fromRow;
        EXPECT_EQ(screen.cell(24, 1).background, console::blue) << "new row takes current colours";
        EXPECT_EQ(screen.cell(23, 1).background, console::black);
        EXPECT_EQ(screen.cursor().row, 24);
        EXPECT_EQ(screen.cursor().column, 1);
    }
}

TEST(ScreenTest, WrittenCellsKeepTheirColours) {
    Screen screen;
    screen.setColours({console::yellow, console::blue, true, 0});
    screen.writeCharacter('a');
    screen.setColours({console::white, console::black, false, 0});
    screen.writeCharacter('b');
    EXPECT_EQ(screen.cell(1, 1), (console::Cell{'a', console::yellow, console::blue, true}));
    EXPECT_EQ(screen.cell(1, 2), (console::Cell{'b', console::white, console::black, false}));
}

TEST(ScreenTest, GlyphInRowStaysInColumn80) {
    Screen screen;
    screen.moveCursor(24, 80);
    // At this same cell writeCharacter would scroll and return to column 1; here both the rows and
    // the cursor must stay put.
    screen.writeGlyphInRow('+');
    EXPECT_EQ(screen.cell(24, 80).character, '+');
    EXPECT_EQ(screen.cursor().row, 24);
    EXPECT_EQ(screen.cursor().column, 80);
    EXPECT_EQ(screen.cell(23, 80).character, ' ') << "nothing scrolled";
}

} // namespace
