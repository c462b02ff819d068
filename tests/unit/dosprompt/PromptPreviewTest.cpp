/*
 * Renders a prompt to a screen with previewScreen and checks the text, colours and cursor left
 * there. The expected values come from shared tables for the default DOS and from a local table
 * where the DOS models differ. The calls get the same fixed machine, so prompts showing the time
 * or date give the same text on any day. The tests at the end compare two models on one prompt
 * where a table row could not express the difference.
 */
#include "dosprompt/PromptPreview.hpp"
#include "PreviewTable.hpp"
#include "ScreenText.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using console::Screen;
using dosprompt::DosMachine;
using dosprompt::previewScreen;
using preview_table::ColourCase;
using preview_table::PreviewCase;
using testing_support::trimmedRow;

// The fourth number is the weekday that $d shows as Wed, and the last four are the time that $t
// shows as 14:05:09.42. Changing them changes the expected texts in the tables.
DosMachine machine() {
    DosMachine dos;
    dos.now = {2026, 12, 23, 3, 14, 5, 9, 42};
    return dos;
}

class PreviewTextTest : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewTextTest, ShowsWhatDosShowsAfterTwoEnters) {
    const PreviewCase &c = GetParam();
    const Screen screen = previewScreen(c.prompt, machine());
    // The whole screen is checked, not just the listed rows: a row past the end of c.rows must be
    // blank, so stray output further down fails too.
    for (int row = 1; row <= console::screenRows; ++row) {
        // Screen rows count from 1, the table's rows from 0.
        const std::size_t index = static_cast<std::size_t>(row - 1);
        EXPECT_EQ(trimmedRow(screen, row), index < c.rows.size() ? c.rows[index] : "")
            << "row " << row;
    }
    EXPECT_EQ(screen.cursor().row, c.cursorRow);
    EXPECT_EQ(screen.cursor().column, c.cursorColumn);
    EXPECT_TRUE(screen.cursor().visible);
}

INSTANTIATE_TEST_SUITE_P(Prompts, PreviewTextTest,
                         ::testing::ValuesIn(preview_table::previewTextCases()),
                         [](const auto &info) { return std::string(info.param.name); });

class PreviewColourTest : public ::testing::TestWithParam<ColourCase> {};

// One cell per case is compared, the one the table names, so a case says nothing about the colours
// around it.
TEST_P(PreviewColourTest, CarriesOutTheAttributes) {
    const ColourCase &c = GetParam();
    const Screen screen = previewScreen(c.prompt, machine());
    const console::Cell &cell = screen.cell(c.expected.row, c.expected.column);
    EXPECT_EQ(cell.foreground, c.expected.foreground);
    EXPECT_EQ(cell.background, c.expected.background);
    EXPECT_EQ(cell.blink, c.expected.blink);
}

INSTANTIATE_TEST_SUITE_P(Attributes, PreviewColourTest,
                         ::testing::ValuesIn(preview_table::previewColourCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// An empty prompt writes nothing, so the two Enters alone bring the cursor from row 1 to row 3,
// and the cells must all still equal a default Cell.
TEST(PreviewScreenTest, StartsClearedLightGreyOnBlack) {
    const Screen screen = previewScreen("", machine());
    for (int row = 1; row <= console::screenRows; ++row) {
        for (int column = 1; column <= console::screenColumns; ++column) {
            EXPECT_EQ(screen.cell(row, column), console::Cell{}) << row << "," << column;
        }
    }
    EXPECT_EQ(screen.cursor().row, 3);
    EXPECT_EQ(screen.cursor().column, 1);
}

TEST(PreviewScreenTest, TheCursorIsDosLowBar) {
    EXPECT_EQ(previewScreen("$p$g", machine()).cursor().shape, console::CursorShape::lowBar);
}

} // namespace

namespace {

// What each DOS shows where they part: the first row and the cursor after the first prompt's
// two repeats, or one cell's colours.
struct DosPreviewCase {
    const char *name;
    const dosprompt::DosModel *dos;
    std::string prompt;
    // Compared after trimming, so trailing blanks a prompt leaves do not show here; the cursor
    // column does reveal them.
    std::string firstRow;
    int cursorColumn; // on row 3
};

void PrintTo(const DosPreviewCase &c, std::ostream *out) {
    *out << c.name;
}

class DosPreviewTest : public ::testing::TestWithParam<DosPreviewCase> {};

// The prompts in this table stay within one row, so the third prompt ends on row 3 whatever the
// DOS.
TEST_P(DosPreviewTest, ShowsWhatThatDosShows) {
    const DosPreviewCase &c = GetParam();
    const Screen screen = previewScreen(c.prompt, machine(), *c.dos);
    EXPECT_EQ(trimmedRow(screen, 1), c.firstRow);
    EXPECT_EQ(screen.cursor().row, 3);
    EXPECT_EQ(screen.cursor().column, c.cursorColumn);
}

using dosprompt::dosBoxX;
using dosprompt::freeDos;
using dosprompt::msDos;

// The cursor column is usually one past the text: "[&() ]" has six characters and leaves column 7.
// The backspace cases differ: "ab$h" ends in column 2 for the three models, but only MS-DOS has
// also wiped the "b". For "$e[5ZQ" MS-DOS swallows the part before the Z and shows "ZQ", while
// DOSBox-X swallows the Z too.
INSTANTIATE_TEST_SUITE_P(
    Doses, DosPreviewTest,
    ::testing::Values(
        // DOSBox-X: src/shell/shell_misc.cpp, DOS_Shell::ShowPrompt.
        DosPreviewCase{"MsDosBackspaceErases", &msDos, "ab$h", "a", 2},
        DosPreviewCase{"DosBoxXBackspaceOnlyMovesBack", &dosBoxX, "ab$h", "ab", 2},
        DosPreviewCase{"FreeDosBackspaceOnlyMovesBack", &freeDos, "ab$h", "ab", 2},
        DosPreviewCase{"MsDosHasNoBracketsNorBlankCodes", &msDos, "[$a$c$f$s]", "[]", 3},
        DosPreviewCase{"DosBoxXBracketsAndBlank", &dosBoxX, "[$a$c$f$s]", "[&() ]", 7},
        DosPreviewCase{"FreeDosBracketsAndBlank", &freeDos, "[$a$c$f$s]", "[&() ]", 7},
        DosPreviewCase{"DosBoxXTimeHourUnpadded", &dosBoxX, "$t", "14:05:09.42", 12},
        DosPreviewCase{"DosBoxXDateDayFirstNoWeekday", &dosBoxX, "$d", "23-12-2026", 11},
        DosPreviewCase{"MsDosDateWithWeekday", &msDos, "$d", "Wed 12-23-2026", 15},
        // As the DOSBox-X of the DOS tests shows it (their preview table runs it there).
        DosPreviewCase{"DosBoxXVersion", &dosBoxX, "$v",
                       "DOSBox-X version jsdos. Reported DOS version 5.0.", 50},
        // FreeCOM: lib/prprompt.c, displayPrompt ("%s v%s"); shell/ver.c, shellname and
        // shellver.
        DosPreviewCase{"FreeDosVersion", &freeDos, "$v", "FreeCom v0.86 - WATCOMC - XMS_Swap", 35},
        // DOSBox-X: src/dos/dev_con.h, device_CON::Write.
        DosPreviewCase{"MsDosShowsAnUnknownCommand", &msDos, "$e[5ZQ", "ZQ", 3},
        DosPreviewCase{"DosBoxXDropsAnUnknownCommand", &dosBoxX, "$e[5ZQ", "Q", 2},
        DosPreviewCase{"MsDosDropsALoneEscape", &msDos, "$eXY", "XY", 3},
        DosPreviewCase{"DosBoxXEscapeTakesTheNextCharacter", &dosBoxX, "$eXY", "Y", 2}),
    [](const auto &info) { return std::string(info.param.name); });

// MS-DOS ignores the move to row 30, so the X lands at the top left. DOSBox-X goes to row 25 and
// keeps column 5, hence the four blanks before the X.
TEST(DosPreviewTest, DosBoxXTakesARowPastTheScreenAsTheLast) {
    const Screen msDosScreen = previewScreen("$e[30;5HX", machine(), msDos);
    const Screen dosBoxXScreen = previewScreen("$e[30;5HX", machine(), dosBoxX);
    EXPECT_EQ(trimmedRow(msDosScreen, 1), "X");
    EXPECT_EQ(trimmedRow(dosBoxXScreen, 25), "    X") << trimmedRow(dosBoxXScreen, 24);
}

TEST(DosPreviewTest, DosBoxXReverseIsBlackOnLightGreyOutright) {
    // The cell is copied into a value because the Screen it comes from is a temporary that is gone
    // after this statement.
    const console::Cell msDosCell = previewScreen("$e[1;5;31m$e[7mX", machine(), msDos).cell(1, 1);
    const console::Cell dosBoxXCell =
        previewScreen("$e[1;5;31m$e[7mX", machine(), dosBoxX).cell(1, 1);
    // MS-DOS keeps bold and blink through the reverse, so black turns into dark grey and still
    // blinks. DOSBox-X resets both.
    EXPECT_EQ(int{msDosCell.foreground}, console::PcColour::darkGrey);
    EXPECT_TRUE(msDosCell.blink);
    EXPECT_EQ(int{dosBoxXCell.foreground}, console::PcColour::black);
    EXPECT_EQ(int{dosBoxXCell.background}, console::PcColour::white);
    EXPECT_FALSE(dosBoxXCell.blink);
}

TEST(DosPreviewTest, DosBoxXKeepsTenParameters) {
    // The eleventh and after fall on the tenth: 0, then 1 and 31 make 131, which it ignores.
    const std::string prompt = "$e[0;0;0;0;0;0;0;0;0;0;1;31mX";
    // MS-DOS takes all twelve parameters, so 1 and 31 give bold red. In DOSBox-X neither takes
    // effect and the foreground stays at its default.
    EXPECT_EQ(int{previewScreen(prompt, machine(), msDos).cell(1, 1).foreground},
              console::PcColour::lightRed);
    EXPECT_EQ(int{previewScreen(prompt, machine(), dosBoxX).cell(1, 1).foreground},
              console::PcColour::white);
}

} // namespace
