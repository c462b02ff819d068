#include "FileBytes.hpp"
#include "TerminalSession.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

using e2e::describeScreen;
using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalSession;
using testing_support::writeFile;

bool blankInDefaultColours(const ScreenSnapshot &shown, int row) {
    for (int column = 1; column <= shown.columns; ++column) {
        const pty::SnapshotCell &cell = shown.cell(row, column);
        if (cell.glyph != U' ' || cell.background.kind != pty::TerminalColour::Kind::standard) {
            return false;
        }
    }
    return true;
}

// Any key ends the preview with status 0, the break key too, and the shell gets its screen
// back as it was.
TEST(PreviewEndTest, TheBreakKeyEndsItAsAnyKeyDoes) {
    for (const std::string breakKey : {"\x03", "\x1b\x03"}) {
        SessionOptions options;
        options.arguments = {"--preview"};
        options.shownBefore = "$ prompt-designer --preview\r\n";
        TerminalSession session(options);
        writeFile(session.directory() / "AUTOEXEC.BAT", "PROMPT $p$g\r\n");
        const ScreenSnapshot before = session.screen();
        session.startProgram();
        ASSERT_TRUE(session.waitForText(1, 1, "C:\\>")) << describeScreen(session.screen());
        session.sendBytes(breakKey);
        EXPECT_EQ(session.waitForExit(), 0) << "break key of " << breakKey.size() << " bytes";
        EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
        EXPECT_EQ(session.screen(), before);
    }
}

struct LeftPreview {
    const char *name;
    std::string prompt;
    int lastShownRow; // of the preview, which stays as it was on the terminal; a row in blue
                      // shows too
};

void PrintTo(const LeftPreview &preview, std::ostream *out) {
    *out << preview.name;
}

class PreviewWithoutAlternateScreenTest : public ::testing::TestWithParam<LeftPreview> {};

// On a terminal without a screen of its own for the program (the Linux console), the preview's
// rows stay when a signal ends it, and the shell goes on on a cleared line below them; a
// prompt that painted the whole screen leaves no line below it, so the rows move up by one.
TEST_P(PreviewWithoutAlternateScreenTest, ASignalLeavesTheRowsAndTheShellGoesOnBelow) {
    const LeftPreview &preview = GetParam();
    SessionOptions options;
    options.term = "linux";
    options.arguments = {"--preview"};
    TerminalSession session(options);
    writeFile(session.directory() / "AUTOEXEC.BAT", "PROMPT " + preview.prompt + "\r\n");
    session.startProgram();
    ASSERT_TRUE(session.waitForText(1, 1, "C:\\>")) << describeScreen(session.screen());
    session.settle();
    const ScreenSnapshot before = session.screen();
    session.sendSignal(SIGTERM);
    EXPECT_EQ(session.waitForExit(), 128 + SIGTERM);
    EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
    const ScreenSnapshot after = session.screen();
    const int scrolled = preview.lastShownRow == before.rows ? 1 : 0;
    for (int row = 1 + scrolled; row <= preview.lastShownRow; ++row) {
        EXPECT_EQ(after.text(row - scrolled), before.text(row)) << "row " << row << "\n"
                                                                << describeScreen(after);
        EXPECT_EQ(after.cell(row - scrolled, 1).background, before.cell(row, 1).background)
            << "row " << row;
    }
    const int shellLine = preview.lastShownRow - scrolled + 1;
    EXPECT_EQ(after.cursorRow, shellLine) << describeScreen(after);
    EXPECT_EQ(after.cursorColumn, 1);
    EXPECT_TRUE(after.cursorVisible);
    for (int row = shellLine; row <= after.rows; ++row) {
        EXPECT_TRUE(blankInDefaultColours(after, row)) << "row " << row << "\n"
                                                       << describeScreen(after);
    }
}

INSTANTIATE_TEST_SUITE_P(Prompts, PreviewWithoutAlternateScreenTest,
                         ::testing::Values(LeftPreview{"Plain", "$p$g", 3},
                                           LeftPreview{"PaintedBlue", "$e[44m$e[2J$p$g", 25}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
