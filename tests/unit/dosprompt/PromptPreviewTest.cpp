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

DosMachine machine() {
    DosMachine dos;
    dos.now = {2026, 12, 23, 3, 14, 5, 9, 42};
    return dos;
}

class PreviewTextTest : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewTextTest, ShowsWhatDosShowsAfterTwoEnters) {
    const PreviewCase &c = GetParam();
    const Screen screen = previewScreen(c.prompt, machine());
    for (int row = 1; row <= console::screenRows; ++row) {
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
